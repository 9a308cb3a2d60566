#include "platform/display/terminal/deflate.h"

#include <zlib.h>

namespace platform::terminal {

std::string deflate(std::string_view raw) {
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  // A fast level: the picture's changes go out 30 times a second.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

}  // namespace platform::terminal

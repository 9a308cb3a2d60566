#pragma once
// zlib's compressed form of bytes.

#include <string>
#include <string_view>

namespace platform::terminal {

// As Compress (kitty_encoder.h) has it.
std::string deflate(std::string_view raw);

}  // namespace platform::terminal

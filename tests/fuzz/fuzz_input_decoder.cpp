// The terminal's input decoder gives the same keys however the bytes are split into reads.

#include <string>
#include <vector>

#include "platform/display/terminal/input_decoder.h"
#include "tests/fuzz/fuzz_support.h"

using platform::terminal::InputDecoder;
using platform::terminal::InputEvent;

namespace {

std::vector<InputEvent> decode(const std::vector<std::string>& reads) {
  InputDecoder d;
  std::vector<InputEvent> out;
  for (const std::string& r : reads) d.feed(r, 0, out);
  d.expire(InputDecoder::kEscWaitMs, out);
  LAND1_FUZZ_CHECK(!d.deadline(), "bytes still waiting after the Esc wait");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  land1_fuzz::Input in(data, size);
  const uint32_t seed = in.u32();
  const std::string bytes = in.rest();
  const std::vector<InputEvent> whole = decode({bytes});
  LAND1_FUZZ_CHECK(decode(land1_fuzz::split(bytes, seed)) == whole,
                   "split reads decode differently");
  std::vector<std::string> singles;
  for (char c : bytes) singles.emplace_back(1, c);
  LAND1_FUZZ_CHECK(decode(singles) == whole, "byte-by-byte reads decode differently");
  return 0;
}

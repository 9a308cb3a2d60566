#pragma once
// What the fuzz targets share: a property check that stops the run with a message, and the
// input taken apart into the pieces a target needs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace land1_fuzz {

// A property that does not hold is a finding: the fuzzer keeps the input that broke it.
#define LAND1_FUZZ_CHECK(condition, ...)                                                      \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "property failed at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                                      \
      std::fprintf(stderr, "\n");                                                             \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

// Reads the input front to back; past its end every read gives zeros.
class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  uint8_t byte() {
    if (rest_.empty()) return 0;
    const auto b = uint8_t(rest_[0]);
    rest_.remove_prefix(1);
    return b;
  }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return v;
  }
  std::string bytes(std::size_t n) {
    const std::string out(rest_.substr(0, n));
    rest_.remove_prefix(out.size());
    return out;
  }
  std::string rest() { return bytes(rest_.size()); }
  bool empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// `text` cut into pieces whose sizes (0 to 15) come from `seed`: the same bytes, split as
// reads might split them.
inline std::vector<std::string> split(const std::string& text, uint32_t seed) {
  std::vector<std::string> pieces;
  uint32_t x = seed | 1;
  for (std::size_t at = 0; at < text.size();) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    const std::size_t n = x % 16;
    pieces.push_back(text.substr(at, n));
    at += n;
  }
  return pieces;
}

}  // namespace land1_fuzz

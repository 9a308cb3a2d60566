// The console's integer reader against a small model of the notation of integer constants,
// and the same numbers however the input is split into refills.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/integer_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
int digit(char c, int base) {
  const int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
  return v < base ? v : -1;
}

// The numbers of `text` read one after another, by the documented rules: white space, an
// optional sign, then 0x and hex digits, or 0 and octal digits, or decimal digits; the value
// modulo 2^16 (the low bits of the 32-bit sum). Stops at the first place with no number.
std::vector<int16_t> model(const std::string& text) {
  std::vector<int16_t> out;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  for (;;) {
    while (space(at(i))) ++i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
    if (digit(at(i), 10) < 0) return out;
    int base = 10;
    if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X') && digit(at(i + 2), 16) >= 0) {
      base = 16;
      i += 2;
    } else if (at(i) == '0') {
      base = 8;
    }
    uint16_t value = 0;
    for (int d; (d = digit(at(i), base)) >= 0; ++i) value = uint16_t(value * base + d);
    out.push_back(int16_t(negative ? uint16_t(-value) : value));
  }
}

std::vector<int16_t> read_all(std::vector<std::string> pieces) {
  std::size_t next = 0;
  platform::IntegerReader reader([&](std::string& out) {
    if (next == pieces.size()) return false;
    out += pieces[next++];
    return true;
  });
  std::vector<int16_t> out;
  for (int16_t v; reader.read(v);) out.push_back(v);
  int16_t v = 0;
  LAND1_FUZZ_CHECK(!reader.read(v), "a failed reader must stay failed");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  land1_fuzz::Input in(data, size);
  const uint32_t seed = in.u32();
  const std::string text = in.rest();
  const std::vector<int16_t> want = model(text);
  const std::vector<int16_t> whole = read_all({text});
  LAND1_FUZZ_CHECK(whole == want, "read %zu numbers, the model %zu", whole.size(), want.size());
  LAND1_FUZZ_CHECK(read_all(land1_fuzz::split(text, seed)) == whole,
                   "split refills read other numbers");
  return 0;
}

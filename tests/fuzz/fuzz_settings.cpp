// Every settings variable: an error is one printable line that starts with a variable's
// name; whole numbers mean their decimal value, leading zeros or not.

#include <cstring>
#include <map>
#include <string>

#include "platform/runtime/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const char* const kNames[] = {"LAND1_VIDEO",   "LAND1_SPEED",      "LAND1_CLOCK",
                              "LAND1_KEYS",    "LAND1_SCREENSHOT", "LAND1_SCALE",
                              "LAND1_ASPECT",  "LAND1_RECORD",     "LAND1_CAPTURE_SCALE",
                              "LAND1_ANSWERS", "LAND1_STOP",       "LAND1_REPLAY",
                              "LAND1_TERMINAL"};
constexpr int kCount = int(sizeof kNames / sizeof kNames[0]);

// The decimal value of all-digit `s` if it is at most `limit`.
std::optional<uint64_t> decimal(const std::string& s, uint64_t limit) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const std::string digits = s.substr(std::min(s.find_first_not_of('0'), s.size() - 1));
  const std::string max = std::to_string(limit);
  if (digits.size() > max.size() || (digits.size() == max.size() && digits > max))
    return std::nullopt;
  return std::stoull(digits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  land1_fuzz::Input in(data, size);
  const uint32_t present = uint32_t(in.byte()) << 8 | in.byte();
  const std::string rest = in.rest();
  // The values, separated by NUL bytes as in the environment block.
  std::map<std::string, std::string> env;
  std::size_t at = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::size_t end = std::min(rest.find('\0', at), rest.size());
    const std::string value = at <= rest.size() ? rest.substr(at, end - at) : "";
    at = end + 1;
    if (present & (1u << i)) env[kNames[i]] = value;
  }
  const platform::ParsedSettings r = platform::parse_settings(
      [&](const char* n) -> const char* {
        const auto it = env.find(n);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      {"window", "terminal", "headless"});
  if (!r.error.empty()) {
    bool named = false;
    for (const auto& [name, value] : env)
      named = named || r.error.rfind(name + "=", 0) == 0 || r.error.rfind(name + " ", 0) == 0;
    LAND1_FUZZ_CHECK(named, "error names no variable that is set: %s", r.error.c_str());
    for (char c : r.error)
      LAND1_FUZZ_CHECK(uint8_t(c) >= 0x20 && c != 0x7f, "control byte %d in the error", c);
    LAND1_FUZZ_CHECK(r.error.size() < 600, "error of %zu bytes", r.error.size());
    return 0;
  }
  const platform::Settings& s = r.settings;
  if (env.count("LAND1_CLOCK")) {
    const auto want = decimal(env["LAND1_CLOCK"], uint64_t(INT64_MAX));
    LAND1_FUZZ_CHECK(want && s.clock && uint64_t(*s.clock) == *want, "LAND1_CLOCK misread");
  }
  if (env.count("LAND1_SCALE")) {
    const auto want = decimal(env["LAND1_SCALE"], 64);
    LAND1_FUZZ_CHECK(want && *want >= 1 && s.scale == int(*want), "LAND1_SCALE misread");
  }
  if (env.count("LAND1_SPEED") && env["LAND1_SPEED"] != "max") {
    const auto want = decimal(env["LAND1_SPEED"], 1'000'000'000'000ULL);
    LAND1_FUZZ_CHECK(want && s.speed == *want, "LAND1_SPEED misread");
  }
  if (env.count("LAND1_CAPTURE_SCALE") && env["LAND1_CAPTURE_SCALE"] == "exact") {
    LAND1_FUZZ_CHECK(s.capture_scale == 0, "LAND1_CAPTURE_SCALE=exact misread");
  } else if (env.count("LAND1_CAPTURE_SCALE")) {
    const auto want = decimal(env["LAND1_CAPTURE_SCALE"], 8);
    LAND1_FUZZ_CHECK(want && *want >= 1 && s.capture_scale == int(*want),
                     "LAND1_CAPTURE_SCALE misread");
  }
  if (env.count("LAND1_ASPECT"))
    LAND1_FUZZ_CHECK(s.square_pixels == (env["LAND1_ASPECT"] == "square"), "LAND1_ASPECT misread");
  if (env.count("LAND1_RECORD"))
    LAND1_FUZZ_CHECK(s.record == env["LAND1_RECORD"] && s.record != s.screenshot,
                     "LAND1_RECORD misread");
  for (std::size_t i = 1; i < s.keys.size(); ++i)
    LAND1_FUZZ_CHECK(s.keys[i - 1].poll <= s.keys[i].poll, "key script not sorted");
  return 0;
}

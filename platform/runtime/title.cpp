#include "platform/runtime/title.h"

#include <cerrno>

namespace platform {
namespace {

// The bytes of the well-formed UTF-8 character at the start of `s`, or 0.
std::size_t utf8_length(std::string_view s) {
  const auto at = [&](std::size_t i) { return i < s.size() ? uint8_t(s[i]) : uint8_t(0); };
  const uint8_t b = at(0);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  uint8_t low = 0x80, high = 0xBF;  // the second byte's range
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;   // no overlong forms
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string title_text(const std::string& program, const TitleState& state) {
  std::string t = program + " \u2014 ";
  if (state.paused)
    t += "paused";
  else if (state.waiting && state.asking > 0)
    t += "asking answer " + std::to_string(state.asking) +
         (state.answers >= state.asking ? " of " + std::to_string(state.answers) : "");
  else if (state.waiting && !state.end_keys.empty())
    t += "finished: " + state.end_keys + " ends it";
  else if (state.waiting)
    t += "waiting for a key";
  else if (state.speed == 0)
    t += "full speed";
  else
    t += std::to_string(state.speed) + " px/s";
  if (state.recording) t += " \u2014 recording";
  if (!state.written.empty()) t += " \u2014 " + state.written;
  return without_controls(t);
}

std::string without_controls(std::string_view text) {
  std::string clean;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_length(text.substr(i));
    const auto b = uint8_t(text[i]);
    const bool c0 = n == 1 && (b < 0x20 || b == 0x7F);
    const bool c1 = n == 2 && b == 0xC2 && uint8_t(text[i + 1]) < 0xA0;  // U+0080..U+009F
    if (n > 0 && !c0 && !c1) clean.append(text.substr(i, n));
    i += n > 0 ? n : 1;  // a byte of no character (0x80..0xFF alone) is dropped
  }
  return clean;
}

std::string program_name() {
  const std::string name = program_invocation_short_name ? program_invocation_short_name : "";
  return name == "land1" || name.empty() ? "LAND1" : name;
}

}  // namespace platform

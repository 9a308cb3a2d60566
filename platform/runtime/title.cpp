#include "platform/runtime/title.h"

#include <cerrno>

namespace platform {

std::string title_text(const std::string& program, const TitleState& state) {
  std::string t = program + " \u2014 ";
  if (state.paused)
    t += "paused";
  else if (state.waiting)
    t += "waiting for a key";
  else if (state.speed == 0)
    t += "full speed";
  else
    t += std::to_string(state.speed) + " px/s";
  if (state.recording) t += " \u2014 recording";
  if (!state.written.empty()) t += " \u2014 " + state.written;
  // The text goes into a terminal's title sequence: no byte may end or extend it.
  std::string clean;
  for (char c : t)
    if (uint8_t(c) >= 0x20 && c != 0x7F) clean += c;
  return clean;
}

std::string program_name() {
  const std::string name = program_invocation_short_name ? program_invocation_short_name : "";
  return name == "land1" || name.empty() ? "LAND1" : name;
}

}  // namespace platform

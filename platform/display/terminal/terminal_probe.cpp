#include "platform/display/terminal/terminal_probe.h"

#include <algorithm>
#include <vector>

#include "platform/display/terminal/sequence_parameters.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = 0x1b;

void control_sequence(std::string_view params, char final, TerminalAnswers& a) {
  const bool private_marker = !params.empty() && params[0] == '?';
  const std::vector<int> p = sequence_parameters(private_marker ? params.substr(1) : params);
  if (private_marker && final == 'c') {
    a.complete = true;
    a.sixel = std::find(p.begin() + 1, p.end(), 4) != p.end();
  } else if (private_marker && final == 'S' && p.size() >= 3 && p[1] == 0) {
    if (p[0] == 1) a.sixel_registers = p[2];
    if (p[0] == 2 && p.size() >= 4) a.sixel_max = {p[2], p[3]};
  } else if (!private_marker && final == 't' && p.size() >= 3) {
    if (p[0] == 6) a.cell = {p[2], p[1]};
    if (p[0] == 4) a.text_area = {p[2], p[1]};
  }
}

// The body of an application program command or device control string.
void control_string(char introducer, std::string_view body, TerminalAnswers& a) {
  if (introducer == '_' && !body.empty() && body[0] == 'G') {
    const std::size_t semi = body.find(';');
    if (semi == std::string_view::npos) return;
    const std::string_view keys = body.substr(1, semi - 1), message = body.substr(semi + 1);
    const std::string id = "i=" + std::to_string(kProbeImageId);
    bool ours = false;
    for (std::size_t at = 0; at <= keys.size();) {
      const std::size_t comma = std::min(keys.find(',', at), keys.size());
      if (keys.substr(at, comma - at) == id) ours = true;
      at = comma + 1;
    }
    if (ours && message.substr(0, 2) == "OK") a.kitty = true;
  } else if (introducer == 'P' && body.substr(0, 2) == ">|") {
    a.version = std::string(body.substr(2, 100));
  }
}

}  // namespace

std::string probe_queries() {
  // A one-pixel image queried, never stored or shown: a terminal with the graphics protocol
  // answers OK, any other ignores the string.
  return "\x1b_Gi=" + std::to_string(kProbeImageId) +
         ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
         "\x1b[?1;1;0S"  // sixel colour registers
         "\x1b[?2;1;0S"  // sixel geometry
         "\x1b[16t"      // cell size in pixels
         "\x1b[14t"      // text area in pixels
         "\x1b[>0q"      // name and version
         "\x1b[c";
}

std::string size_queries() { return "\x1b[16t\x1b[14t\x1b[c"; }

TerminalAnswers parse_answers(std::string_view s) {
  TerminalAnswers a;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != kEsc || i + 1 >= s.size()) {
      ++i;
      continue;
    }
    const char kind = s[i + 1];
    if (kind == '[') {
      std::size_t j = i + 2;
      while (j < s.size() && uint8_t(s[j]) >= 0x20 && uint8_t(s[j]) <= 0x3F) ++j;
      if (j >= s.size()) break;  // cut short
      if (uint8_t(s[j]) >= 0x40 && uint8_t(s[j]) <= 0x7E)
        control_sequence(s.substr(i + 2, j - i - 2), s[j], a);
      i = j + 1;
    } else if (kind == '_' || kind == 'P') {
      // Up to the string terminator (ESC \) or BEL.
      std::size_t j = i + 2;
      while (j < s.size() && s[j] != '\x07' &&
             !(s[j] == kEsc && j + 1 < s.size() && s[j + 1] == '\\'))
        ++j;
      if (j >= s.size()) break;
      control_string(kind, s.substr(i + 2, j - i - 2), a);
      i = j + (s[j] == '\x07' ? 1 : 2);
    } else {
      i += 1;
    }
  }
  return a;
}

}  // namespace platform::terminal

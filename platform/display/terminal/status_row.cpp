#include "platform/display/terminal/status_row.h"

#include <algorithm>

#include "platform/display/terminal/screen_text.h"

namespace platform::terminal {

std::string status_text(const FrameView& frame, int cols, int& cursor) {
  std::string line = text_row(frame, frame.text_cell.y);
  const bool shown = frame.text_cursor().has_value();
  int at = frame.text_cell.x;
  // The cursor's own cell is part of the line, past the typed text too.
  if (frame.line_editing && int(line.size()) < at + 1) line.resize(std::size_t(at) + 1, ' ');
  cols = std::max(cols, 1);
  if (int(line.size()) > cols) {
    // The end of a long line: what is being typed stays in view.
    const int first = frame.line_editing ? std::clamp(at + 1 - cols, 0, int(line.size()) - cols)
                                         : int(line.size()) - cols;
    line = line.substr(std::size_t(first), std::size_t(cols));
    at -= first;
  }
  cursor = shown && at >= 0 && at < int(line.size()) ? at : -1;
  return line;
}

std::string with_hint(std::string text, const std::string& hint, int cols) {
  if (hint.empty() || int(text.size() + 2 + hint.size()) > cols) return text;
  text.resize(std::size_t(cols) - hint.size(), ' ');
  return text + hint;
}

std::string status_row_bytes(const std::string& text, int cursor, int row) {
  std::string out = "\x1b[" + std::to_string(row + 1) + ";1H\x1b[0m";
  if (cursor < 0) {
    out += utf8_from_cp437(text);
  } else {
    out += utf8_from_cp437(text.substr(0, std::size_t(cursor)));
    out += "\x1b[7m" + utf8_from_cp437(text.substr(std::size_t(cursor), 1)) + "\x1b[27m";
    out += utf8_from_cp437(text.substr(std::size_t(cursor) + 1));
  }
  out += "\x1b[K";
  return out;
}

}  // namespace platform::terminal

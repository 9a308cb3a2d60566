#pragma once
// The line editor: a line typed on the keyboard, echoed on the graphics screen.
#include <string>

namespace platform {

// While one lives the line editor waits at the text cursor: displays show a blinking cursor.
struct LineEditing {
  LineEditing();
  ~LineEditing();
  LineEditing(const LineEditing&) = delete;
  LineEditing& operator=(const LineEditing&) = delete;
};

// Typed input's echo at the text cursor, as the teletype writes `byte`; its draws are counted
// apart from the program's (InputLog::echo_draws).
void echo(uint8_t byte);

// Collects one line typed on the display's keyboard, echoing it on the graphics screen:
// printable bytes are taken, Backspace erases the last one, Enter ends the line (appended
// with its '\n'). Ctrl+D or Ctrl+Z on an empty line is the end of input: returns false.
bool edit_line(std::string& line);

}  // namespace platform

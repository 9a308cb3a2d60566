#pragma once
// The line editor: a line typed on the keyboard, echoed on the graphics screen.
#include <string>

namespace platform {

// Collects one line typed on the display's keyboard, echoing it on the graphics screen:
// printable bytes are taken, Backspace erases the last one, Enter ends the line (appended
// with its '\n'). Ctrl+D or Ctrl+Z on an empty line is the end of input: returns false.
bool edit_line(std::string& line);

}  // namespace platform

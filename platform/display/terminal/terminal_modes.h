#pragma once
// The terminal's modes while the display uses it, and their restoration on every way out,
// a crash included. Standard output is the screen.

#include <string_view>

namespace platform::terminal {

// Keys raw on terminal `fd` (always the same one): no line editing, no echo, Enter as 13;
// Ctrl+C still interrupts. Saves the modes found the first time. Also installs the
// crash-signal restoration and the stop and continue handling. False when `fd` is not a
// terminal.
bool enter_raw_keys(int fd);

// The title saved, the alternate screen, the cursor hidden; standard error held back meanwhile
// (stderr_hold.h).
void enter_graphics_screen();

// The bytes that turn the terminal's mouse reports (SGR form, every move) on or off. They are
// on only while a program uses the mouse, so that text can be selected as usual otherwise.
std::string_view mouse_reports(bool on);

// Back to the normal screen with the cursor shown, mouse reports off and the old title, then what
// was held of standard error written out. A crash signal does the same. When the program ends
// on a signal, the terminal gets a second for it and loses what it did not take of the picture.
void leave_graphics_screen();

// The modes found by enter_raw_keys() back, unread input dropped. Does nothing if raw keys
// were not entered.
void restore_keys();

// Writes all of `bytes` to standard output; false when the terminal is gone, or at once when
// the program is ending on a signal and the terminal does not take them.
bool write_all(std::string_view bytes);

// A resize happened since the previous call.
bool take_resize();

// The process was continued after a stop since the previous call: on SIGTSTP the terminal
// was restored and the process stopped; on SIGCONT the raw modes and the graphics screen came
// back, with nothing drawn on it yet.
bool take_continued();

}  // namespace platform::terminal

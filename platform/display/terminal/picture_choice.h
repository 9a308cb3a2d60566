#pragma once
// How the terminal draws the picture: what LAND1_TERMINAL asks for, else the best the terminal
// answered it can do (the kitty graphics protocol, then sixel, then colour cells). Under a
// terminal multiplexer the default is cells, since it passes pictures on only when told to.
// And the one hint the status row gives about what would show more. Pure.

#include <string>

#include "platform/display/terminal/terminal_probe.h"

namespace platform::terminal {

enum class PictureKind { cells, kitty, sixel };

struct PictureChoice {
  PictureKind kind = PictureKind::cells;
  bool frame_edits = false;  // kitty: the terminal edits an image's frames in place
};

// Running inside tmux or GNU screen, from their variables and TERM (each may be null).
bool under_multiplexer(const char* tmux, const char* sty, const char* term);

// Whether the terminal is asked what it can draw: for the default choice outside a
// multiplexer, and for a pixel mode asked for by name (its registers and sizes).
bool should_ask(const std::string& asked, bool multiplexer);

// `asked`: LAND1_TERMINAL's value, empty for the default choice; `term`: TERM (may be null).
// A mode asked for by name is used whatever the terminal answered.
PictureChoice choose_pictures(const std::string& asked, bool multiplexer,
                              const TerminalAnswers& answers, const char* term);

// What would show more, in a few words that fit beside a prompt on an 80-column row, or empty:
// for a picture drawn in `pixels` or in cells, `reduced` when it is smaller than the mode's
// 4:3 size, with the terminal's colours `truecolor` or not, `pixel_terminal` when it answered
// that it draws pixels, and `multiplexer` inside tmux or screen.
std::string hint_for(bool pixels, bool reduced, bool truecolor, bool pixel_terminal,
                     bool multiplexer);

}  // namespace platform::terminal

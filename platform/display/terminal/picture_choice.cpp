#include "platform/display/terminal/picture_choice.h"

#include <string_view>

namespace platform::terminal {

bool under_multiplexer(const char* tmux, const char* sty, const char* term) {
  if ((tmux && *tmux) || (sty && *sty)) return true;
  const std::string_view t = term ? term : "";
  return t.substr(0, 6) == "screen" || t.substr(0, 4) == "tmux";
}

bool should_ask(const std::string& asked, bool multiplexer) {
  if (asked.empty()) return !multiplexer;
  return asked != "cells";
}

PictureChoice choose_pictures(const std::string& asked, bool multiplexer,
                              const TerminalAnswers& answers, const char* term) {
  PictureChoice c;
  // Only kitty itself is known to edit frames; others take the whole image again.
  c.frame_edits =
      answers.version.rfind("kitty", 0) == 0 || std::string_view(term ? term : "") == "xterm-kitty";
  if (asked == "kitty") {
    c.kind = PictureKind::kitty;
  } else if (asked == "sixel") {
    c.kind = PictureKind::sixel;
  } else if (asked.empty() && !multiplexer) {
    if (answers.kitty)
      c.kind = PictureKind::kitty;
    else if (answers.sixel)
      c.kind = PictureKind::sixel;
  }
  return c;
}

std::string hint_for(bool pixels, bool reduced, bool truecolor, bool pixel_terminal,
                     bool multiplexer) {
  if (!reduced) return {};
  if (pixels) return "a larger window shows every pixel";
  if (pixel_terminal) return "larger shows more; LAND1_TERMINAL=auto every pixel";
  if (multiplexer) return "larger shows more; outside tmux, pixel graphics";
  if (!truecolor) return "larger, truecolour or pixel terminals show more";
  return "a larger or pixel graphics terminal shows more";
}

}  // namespace platform::terminal

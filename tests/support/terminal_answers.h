#pragma once
// What terminals answer to the terminal display's start-up queries, as tests replay them.

#include <string>

namespace land1_test {

// kitty 0.26: the graphics query OK, 256 registers, 10 x 20 pixel cells on 1600 x 1000.
inline const std::string kKittyAnswers =
    "\x1b_Gi=31;OK\x1b\\\x1b[?1;0;256S\x1b[6;20;10t\x1b[4;1000;1600t"
    "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c";

// xterm as a VT340 with 256 registers: sixel (a 4 in the attributes), no window sizes.
inline const std::string kXtermSixelAnswers =
    "\x1b[?1;0;256S\x1b[?2;0;1600;1000S\x1bP>|XTerm(379)\x1b\\"
    "\x1b[?63;1;2;4;6;9;15;16;22;28c";

// A terminal that answers only the device attributes request.
inline const std::string kAttributesOnlyAnswers = "\x1b[?62;22c";

}  // namespace land1_test

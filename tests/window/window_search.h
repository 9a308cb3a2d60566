#pragma once
// Windows found with xdotool search, tolerating what the X server does meanwhile: xdotool
// walks every window, and one that vanishes under it (the window of a program just ended, a
// frame the window manager drops) ends the search with an X error (BadWindow) that says
// nothing about the window looked for. Such a search is made again.

#include <string>

namespace land1_test {

// The id of the first window `xdotool search` finds with `criteria` (its options, such as
// "--onlyvisible --pid 123" or "--name '^LAND1( |$)'"), waited for up to `seconds`; empty when
// none appeared in that time.
std::string find_window(const std::string& criteria, int seconds = 20);

// Whether no window matches `criteria` now: a search that died on an X error is made again.
bool no_window(const std::string& criteria);

}  // namespace land1_test

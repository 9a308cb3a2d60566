#pragma once
#include <memory>

#include "platform/display/display.h"

namespace platform {

// The display in the terminal on standard output: the picture in colour character cells on
// the alternate screen, keys and mouse reports from the terminal (standard input, or the
// process's terminal when that is redirected). Null when standard output is not a terminal
// or there is no terminal to read keys from.
std::unique_ptr<Display> make_terminal_display(const Settings& settings);

}  // namespace platform

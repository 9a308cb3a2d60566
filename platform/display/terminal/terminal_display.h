#pragma once
#include <memory>

#include "platform/display/display.h"

namespace platform {

// The display in the terminal on standard input and output: the picture in colour character
// cells on the alternate screen, keys and mouse reports from the terminal. Null when standard
// input or output is not a terminal.
std::unique_ptr<Display> make_terminal_display(const Settings& settings);

}  // namespace platform

#pragma once
// The terminal display: the picture in colour character cells on the alternate screen of
// the terminal on standard output, keys and mouse reports from the terminal (standard input,
// or the process's terminal when that is redirected).

#include <memory>
#include <string>

#include "platform/runtime/display.h"
#include "platform/runtime/settings.h"

namespace platform::terminal {

// Empty when the display can be used here, else why not. The default choice also needs
// standard input to be the terminal.
std::string unavailable(bool by_default);

std::unique_ptr<Display> create(const Settings& settings, InputSink& input);

}  // namespace platform::terminal

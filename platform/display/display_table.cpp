// The platform's displays, in the order of the default choice. Adding a display is its
// folder and one row here.

#include "platform/runtime/display_table.h"

#include <memory>
#include <string>

#include "platform/display/headless/headless_display.h"
#include "platform/display/terminal/terminal_display.h"
#ifdef LAND1_HAVE_WINDOW
#include "platform/display/window/window_display.h"
#endif

namespace platform {
namespace {

std::unique_ptr<SpeakerOutput> silent() { return std::make_unique<SilentSpeaker>(); }

#ifndef LAND1_HAVE_WINDOW
std::string no_window(bool) { return "this build has no window display (SDL2 was not found)"; }
std::unique_ptr<Display> no_display(const Settings&, InputSink&) { return nullptr; }
#endif

const DisplayRow kDisplays[] = {
#ifdef LAND1_HAVE_WINDOW
    {"window", window::unavailable, window::create, window::create_speaker, true},
#else
    {"window", no_window, no_display, silent, true},
#endif
    {"terminal", terminal::unavailable, terminal::create, silent, true},
    {"headless", [](bool) { return std::string(); },
     [](const Settings&, InputSink&) -> std::unique_ptr<Display> {
       return std::make_unique<headless::HeadlessDisplay>();
     },
     []() -> std::unique_ptr<SpeakerOutput> { return std::make_unique<LoggedSpeaker>(); }, false},
};

// Installed before main, so that the runtime finds its displays at its first use.
const bool installed = (use_display_table(kDisplays), true);

}  // namespace

// Referenced by the link so that this table is always part of a program.
extern "C" const bool land1_display_table = installed;

}  // namespace platform

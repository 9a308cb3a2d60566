// The platform's displays, in the order of the default choice. Adding a display is its
// folder and one row here.

#include "platform/runtime/display_table.h"

#include <memory>
#include <string>

#ifdef LAND1_HAVE_WEB
#include "platform/display/web/url_query.h"
#include "platform/display/web/web_display.h"
#include "platform/runtime/runtime.h"
#else
#include "platform/display/headless/headless_display.h"
#include "platform/display/terminal/terminal_display.h"
#endif
#ifdef LAND1_HAVE_WINDOW
#include "platform/display/window/module_loader.h"
#endif

namespace platform {
namespace {

#ifndef LAND1_HAVE_WEB
std::unique_ptr<SpeakerOutput> silent() { return std::make_unique<SilentSpeaker>(); }

#ifndef LAND1_HAVE_WINDOW
std::string no_window(bool) { return "this build has no window display (SDL2 was not found)"; }
std::unique_ptr<Display> no_display(const Settings&, InputSink&) { return nullptr; }
#endif
#endif

const DisplayRow kDisplays[] = {
#ifdef LAND1_HAVE_WEB
    // A page has only its own display; the others need a terminal or a desktop.
    {"web", web::unavailable, web::create, web::create_speaker, true},
#else
#ifdef LAND1_HAVE_WINDOW
    {"window", window_module::unavailable, window_module::create, window_module::create_speaker,
     true},
#else
    {"window", no_window, no_display, silent, true},
#endif
    {"terminal", terminal::unavailable, terminal::create, silent, true},
    {"headless", [](bool) { return std::string(); },
     [](const Settings&, InputSink&) -> std::unique_ptr<Display> {
       return std::make_unique<headless::HeadlessDisplay>();
     },
     []() -> std::unique_ptr<SpeakerOutput> { return std::make_unique<LoggedSpeaker>(); }, false},
#endif
};

// Installed before main, so that the runtime finds its displays at its first use.
bool install() {
  use_display_table(kDisplays);
#ifdef LAND1_HAVE_WEB
  use_settings_source(web::page_environment(), web::page_notes, web::page_settings_refusal);
#endif
  return true;
}
const bool installed = install();

}  // namespace

// Referenced by the link so that this table is always part of a program.
extern "C" const bool land1_display_table = installed;

}  // namespace platform

#pragma once
// The program's side of the window module: the window display's table row, which loads the
// module (and with it SDL) the first time the window is chosen or tried, where
// platform/modules/module_places.h says.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/display.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/speaker_output.h"

namespace platform::window_module {

// Empty when a window can be opened here; else why not: no desktop named in the environment
// (checked before anything is loaded), the module or a library it needs (SDL2) missing, or
// the module's own answer.
std::string unavailable(bool by_default);

// Call only after unavailable() answered empty.
std::unique_ptr<Display> create(const Settings& settings, InputSink& input);

// The window's speaker once the module is loaded, else a silent one.
std::unique_ptr<SpeakerOutput> create_speaker();

// Frames the window display has presented (0 while the module is not loaded).
uint64_t frames_presented();

}  // namespace platform::window_module

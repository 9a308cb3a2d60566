#pragma once
// The window display as a module of its own (window.so), so that a program loads SDL and the
// desktop's libraries only when the window is chosen or tried. The module exports one
// function by a C name; it gives the display's entry points.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/display.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/speaker_output.h"

namespace platform::window {

// Changes whenever the table below does: a module built for another table is refused.
inline constexpr uint32_t kModuleInterface = 1;

struct ModuleEntries {
  uint32_t interface;  // kModuleInterface
  // As window_display.h has them.
  std::string (*unavailable)(bool by_default);
  std::unique_ptr<Display> (*create)(const Settings& settings, InputSink& input);
  std::unique_ptr<SpeakerOutput> (*create_speaker)();
  uint64_t (*frames_presented)();
};

// The module's one exported symbol: extern "C" const ModuleEntries* land1_window_module().
inline constexpr const char* kModuleSymbol = "land1_window_module";
inline constexpr const char* kModuleFile = "window.so";

}  // namespace platform::window

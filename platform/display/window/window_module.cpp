// What the window module exports: the entry points of window_display.h.

#include "platform/display/window/window_module.h"

#include "platform/display/window/window_display.h"

extern "C" __attribute__((visibility("default"))) const platform::window::ModuleEntries*
land1_window_module() {
  using namespace platform::window;
  static const ModuleEntries entries{kModuleInterface, unavailable, create, create_speaker,
                                     frames_presented};
  return &entries;
}

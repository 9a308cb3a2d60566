#include "platform/display/window/module_loader.h"

#include <cstdlib>

#include "platform/display/window/window_module.h"
#include "platform/modules/optional_module.h"

namespace platform::window_module {
namespace {

using platform::window::ModuleEntries;

const char* const kNoDesktop = "needs a desktop to open it on (DISPLAY or WAYLAND_DISPLAY)";

constexpr modules::ModuleSpec kModule = {
    window::kModuleFile, window::kModuleSymbol, window::kModuleInterface, "libsdl2-2.0-0",
    "the land1 package, or LAND1 built with SDL2 (libsdl2-dev)"};

using Loaded = modules::LoadedModule<ModuleEntries>;

const Loaded& module() {
  static const Loaded loaded = modules::load_module<ModuleEntries>(kModule);
  return loaded;
}

bool desktop_named() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::string unavailable(bool by_default) {
  // Without a desktop nothing is loaded: a headless or terminal run stays free of SDL.
  if (!desktop_named()) return kNoDesktop;
  const Loaded& m = module();
  return m.table ? m.table->unavailable(by_default) : m.why;
}

std::unique_ptr<Display> create(const Settings& settings, InputSink& input) {
  return module().table->create(settings, input);
}

std::unique_ptr<SpeakerOutput> create_speaker() {
  const Loaded& m = module();
  if (!m.table) return std::make_unique<SilentSpeaker>();
  return m.table->create_speaker();
}

uint64_t frames_presented() {
  if (!desktop_named()) return 0;
  const Loaded& m = module();
  return m.table ? m.table->frames_presented() : 0;
}

}  // namespace platform::window_module

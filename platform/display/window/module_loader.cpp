#include "platform/display/window/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/display/window/window_module.h"

namespace platform::window_module {
namespace {

namespace fs = std::filesystem;
using platform::window::ModuleEntries;

const char* const kNoDesktop = "needs a desktop to open it on (DISPLAY or WAYLAND_DISPLAY)";

// Where the module may lie, relative to the program's folder: installed, the library folder
// beside the program's; in the build tree, beside the program or one folder up (the tests'
// and benchmarks' programs).
std::vector<fs::path> module_candidates() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path folder = program.parent_path();
  std::vector<fs::path> candidates = {folder / LAND1_MODULE_DIR_INSTALLED / window::kModuleFile,
                                      folder / LAND1_MODULE_DIR_BUILD / window::kModuleFile,
                                      folder / ".." / LAND1_MODULE_DIR_BUILD / window::kModuleFile};
  for (fs::path& path : candidates) path = path.lexically_normal();
  return candidates;
}

struct Loaded {
  const ModuleEntries* entries = nullptr;
  std::string why;  // when entries is null
};

Loaded load() {
  const std::vector<fs::path> candidates = module_candidates();
  for (const fs::path& path : candidates) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) continue;
    // Kept for the life of the process: the display's code and SDL's threads live in it.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {nullptr, std::string("its module cannot be loaded: ") + ::dlerror()};
    using Entry = const ModuleEntries* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, window::kModuleSymbol));
    const ModuleEntries* entries = entry ? entry() : nullptr;
    if (!entries || entries->interface != window::kModuleInterface)
      return {nullptr, "its module " + path.string() + " belongs to another build"};
    return {entries, ""};
  }
  return {nullptr, "its module " +
                       (candidates.empty() ? std::string(window::kModuleFile)
                                           : candidates.front().string()) +
                       " is not installed"};
}

const Loaded& module() {
  static const Loaded loaded = load();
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
  return m.entries ? m.entries->unavailable(by_default) : m.why;
}

std::unique_ptr<Display> create(const Settings& settings, InputSink& input) {
  return module().entries->create(settings, input);
}

std::unique_ptr<SpeakerOutput> create_speaker() {
  const Loaded& m = module();
  if (!m.entries) return std::make_unique<SilentSpeaker>();
  return m.entries->create_speaker();
}

uint64_t frames_presented() {
  if (!desktop_named()) return 0;
  const Loaded& m = module();
  return m.entries ? m.entries->frames_presented() : 0;
}

}  // namespace platform::window_module

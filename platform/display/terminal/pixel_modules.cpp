#include "platform/display/terminal/pixel_modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::terminal {
namespace {

namespace fs = std::filesystem;

// Where module `file` may lie, relative to the program's folder: installed, the library
// folder beside the program's; in the build tree, beside the program or one folder up (the
// tests' and benchmarks' programs).
std::vector<fs::path> candidates(const char* file) {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path folder = program.parent_path();
  std::vector<fs::path> out = {folder / LAND1_MODULE_DIR_INSTALLED / file,
                               folder / LAND1_MODULE_DIR_BUILD / file,
                               folder / ".." / LAND1_MODULE_DIR_BUILD / file};
  for (fs::path& path : out) path = path.lexically_normal();
  return out;
}

// The table of module `file` whose first member is its interface number; null with `why`.
const void* load(const char* file, const char* symbol, uint32_t interface, std::string& why) {
  const std::vector<fs::path> places = candidates(file);
  for (const fs::path& path : places) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) continue;
    // Kept for the life of the process.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      why = std::string("its module cannot be loaded: ") + ::dlerror();
      return nullptr;
    }
    using Entry = const void* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, symbol));
    const void* table = entry ? entry() : nullptr;
    if (!table || *static_cast<const uint32_t*>(table) != interface) {
      why = "its module " + path.string() + " belongs to another build";
      return nullptr;
    }
    return table;
  }
  why = "its module " + std::string(file) + " is not installed (looked in";
  for (std::size_t i = 0; i < places.size(); ++i)
    why += (i ? ", " : " ") + places[i].parent_path().string();
  why += ")";
  return nullptr;
}

template <typename Table>
const Table* once(const char* file, const char* symbol, uint32_t interface, std::string& why) {
  static std::string reason;
  static const Table* table = static_cast<const Table*>(load(file, symbol, interface, reason));
  why = reason;
  return table;
}

}  // namespace

SixelPicture load_sixel(std::string& why) {
  const SixelModule* m =
      once<SixelModule>(kSixelModuleFile, kSixelModuleSymbol, kSixelModuleInterface, why);
  return m ? m->picture : nullptr;
}

Compress load_deflate(std::string& why) {
  const DeflateModule* m =
      once<DeflateModule>(kDeflateModuleFile, kDeflateModuleSymbol, kDeflateModuleInterface, why);
  return m ? m->compress : nullptr;
}

}  // namespace platform::terminal

#include "platform/modules/optional_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/modules/module_places.h"

namespace platform::modules {

OpenedModule open_module(const ModuleSpec& wanted) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> folders = module_folders();
  for (const fs::path& folder : folders) {
    const fs::path path = folder / wanted.file;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) continue;
    // Kept for the life of the process: the module's code and its libraries' threads live on.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const std::string why = ::dlerror();
      // The loader names the module itself when the file is no module; else a library it needs.
      const bool library = why.compare(0, path.native().size(), path.native()) != 0;
      return {nullptr, path.string(),
              "its module cannot be loaded: " + why +
                  (library ? std::string(" (install ") + wanted.libraries + ")" : "")};
    }
    void* entry = ::dlsym(handle, wanted.entry);
    if (!entry)
      return {nullptr, path.string(), "its module " + path.string() + " belongs to another build"};
    return {entry, path.string(), ""};
  }
  std::string looked;
  for (const fs::path& folder : folders) looked += (looked.empty() ? "" : ", ") + folder.string();
  if (looked.empty()) looked = "no folder: the program's own file is unknown";
  return {nullptr, "",
          std::string("its module ") + wanted.file + " is not installed (looked in " + looked +
              "): install " + wanted.how_to_get};
}

}  // namespace platform::modules

#include "platform/runtime/capture_names.h"

#include <sys/stat.h>

#include <cstdio>

namespace platform {

std::optional<std::string> next_free_name(const std::string& extension) {
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "land1-%04d.", n);
    const std::string path = name + extension;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return path;
  }
  return std::nullopt;
}

}  // namespace platform

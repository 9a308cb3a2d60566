#include "platform/crt/data_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

bool reads_only(std::string_view mode) {
  return !mode.empty() && mode[0] == 'r' && mode.find('+') == std::string_view::npos;
}

// A plain file name: no folder part, and not one of the names for a folder itself.
bool searchable(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// A folder of the search path may hold a folder of that name; only a regular file counts.
std::FILE* open_regular(const std::filesystem::path& path, const char* mode) {
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (!f) return nullptr;
  struct stat s;
  if (fstat(fileno(f), &s) != 0 || !S_ISREG(s.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace

std::FILE* open_data_file(const char* name, const char* mode,
                          const std::vector<std::filesystem::path>& folders) {
  std::FILE* f = std::fopen(name, mode);
  // Only a file that is not there is looked for elsewhere: one that is there but cannot be
  // read is an error of its own, not a reason to take another.
  if (f || errno != ENOENT || !reads_only(mode) || !searchable(name)) return f;
  for (const auto& folder : folders) {
    if (std::FILE* found = open_regular(folder / name, mode)) return found;
  }
  errno = ENOENT;
  return nullptr;
}

std::FILE* open_data_file(const char* name, const char* mode) {
  return open_data_file(name, mode, data_search_folders());
}

std::vector<std::filesystem::path> data_search_folders(const std::filesystem::path& program) {
  const std::filesystem::path own = program.parent_path();
  if (own.empty()) return {};
  return {own, own.parent_path() / "share" / "land1"};
}

std::vector<std::filesystem::path> data_search_folders() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return data_search_folders(program);
}

}  // namespace platform

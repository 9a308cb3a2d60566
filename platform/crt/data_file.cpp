#include "platform/crt/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A data file is a regular file: a folder, a pipe or a device of the name (a folder of the
// search path may hold a folder of that name) counts as not there, errno ENOENT. Opened
// without waiting, so that a pipe nobody writes to cannot hang the program.
std::FILE* open_regular(const char* path, const char* mode) {
  // A device is not even opened (opening some does something); the check after opening
  // is the one that counts.
  struct stat s;
  if (::stat(path, &s) == 0 && !S_ISREG(s.st_mode)) {
    errno = ENOENT;
    return nullptr;
  }
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    errno = ENOENT;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

}  // namespace

std::FILE* open_data_file(const char* name, const char* mode,
                          const std::vector<std::filesystem::path>& folders) {
  if (!reads_only(mode)) return std::fopen(name, mode);
  std::FILE* f = open_regular(name, mode);
  // Only a file that is not there is looked for elsewhere: one that is there but cannot be
  // read is an error of its own, not a reason to take another.
  if (f || errno != ENOENT || !searchable(name)) return f;
  for (const auto& folder : folders) {
    if (std::FILE* found = open_regular((folder / name).c_str(), mode)) return found;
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

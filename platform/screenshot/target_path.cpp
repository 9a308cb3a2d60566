#include "platform/screenshot/target_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

namespace platform {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

std::string reason(int err) { return std::strerror(err); }

// `path` split at its slashes, without the empty and "." names that change nothing.
// `folder` tells whether it ends as a folder does ("a/", "a/.", "a/..").
std::deque<std::string> names_of(const std::string& path, bool& folder) {
  std::deque<std::string> names;
  std::size_t start = 0;
  folder = false;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    if (!name.empty() && name != ".") names.push_back(name);
    folder = name.empty() || name == "." || name == "..";
    start = end + 1;
  }
  return names;
}

int open_folder(int at, const char* name) {
  return ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A link the kernel would not follow in a shared folder (sticky and writable by all): one
// that neither this user nor the folder's owner made.
bool planted(int folder, const struct stat& link) {
  struct stat shared {};
  if (::fstat(folder, &shared) != 0) return true;
  if ((shared.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return false;
  return link.st_uid != ::geteuid() && link.st_uid != shared.st_uid;
}

}  // namespace

void Descriptor::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool resolve_target(const std::string& path, TargetPath& target, std::string& error) {
  bool folder_only = false;
  std::deque<std::string> names = names_of(path, folder_only);
  if (path.empty()) return error = reason(ENOENT), false;
  Descriptor folder(open_folder(AT_FDCWD, path[0] == '/' ? "/" : "."));
  if (!folder.valid()) return error = reason(errno), false;
  int links = 0;
  while (!names.empty()) {
    const std::string name = names.front();
    names.pop_front();
    const bool last = names.empty();
    if (name == "..") {
      if (last) return error = reason(EISDIR), false;
      folder.reset(open_folder(folder.get(), ".."));
      if (!folder.valid()) return error = reason(errno), false;
      continue;
    }
    struct stat status {};
    if (::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last || folder_only) return error = reason(errno), false;
      target.folder = std::move(folder);
      target.name = name;
      target.exists = false;
      return true;
    }
    if (S_ISLNK(status.st_mode)) {
      if (planted(folder.get(), status))
        return error = "not following a link that another user made in a shared folder", false;
      if (++links > kMaxLinks) return error = reason(ELOOP), false;
      std::vector<char> text(std::size_t(status.st_size > 0 ? status.st_size : 255) + 2);
      const ssize_t length = ::readlinkat(folder.get(), name.c_str(), text.data(), text.size());
      if (length < 0) return error = reason(errno), false;
      if (length == 0 || std::size_t(length) >= text.size()) return error = reason(ENOENT), false;
      const std::string to(text.data(), std::size_t(length));
      bool to_folder = false;
      std::deque<std::string> more = names_of(to, to_folder);
      if (last) folder_only = folder_only || to_folder;
      names.insert(names.begin(), more.begin(), more.end());
      if (to[0] == '/') {
        folder.reset(open_folder(AT_FDCWD, "/"));
        if (!folder.valid()) return error = reason(errno), false;
      }
      if (names.empty()) return error = reason(EISDIR), false;  // a link to "/" or "."
      continue;
    }
    if (S_ISDIR(status.st_mode)) {
      if (last) return error = reason(EISDIR), false;
      folder.reset(open_folder(folder.get(), name.c_str()));
      if (!folder.valid()) return error = reason(errno), false;
      continue;
    }
    if (!last || folder_only) return error = reason(ENOTDIR), false;
    target.folder = std::move(folder);
    target.name = name;
    target.exists = true;
    target.status = status;
    return true;
  }
  return error = reason(EISDIR), false;  // "/", "." and the like
}

}  // namespace platform

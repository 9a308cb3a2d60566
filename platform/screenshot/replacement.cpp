#include "platform/screenshot/replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

std::string reason(int err) { return std::strerror(err); }

// A file-size limit must fail the write, not end the process: SIGXFSZ is ignored while any
// replacement is open.
std::mutex size_limit_mutex;
int size_limit_holders = 0;
struct sigaction size_limit_action {};

void hold_size_limit_signal() {
  const std::lock_guard lock(size_limit_mutex);
  if (size_limit_holders++ > 0) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &size_limit_action);
}

void release_size_limit_signal() {
  const std::lock_guard lock(size_limit_mutex);
  if (--size_limit_holders == 0) ::sigaction(SIGXFSZ, &size_limit_action, nullptr);
}

// ".<name>.XXXXXX", the X six random letters.
std::string temporary_name(const std::string& name) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6] = {};
  if (::getentropy(bytes, sizeof bytes) != 0) {
    uint64_t x = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (uint64_t(::getpid()) << 32);
    for (unsigned char& b : bytes) b = uint8_t((x = x * 6364136223846793005u + 1) >> 56);
  }
  std::string result = "." + name + ".";
  for (unsigned char b : bytes) result += kLetters[b % (sizeof kLetters - 1)];
  return result;
}

constexpr int kNameTries = 100;
// How many taken names a new file passes over before it gives up.
constexpr int kNewNameTries = 10000;

}  // namespace

bool Replacement::open(const std::string& path, std::string& error) {
  abandon();
  placed_.clear();
  if (!resolve_target(path, target_, error)) return false;
  const mode_t type = target_.status.st_mode & S_IFMT;
  bool ok = false;
  if (!target_.exists || type == S_IFREG)
    ok = open_beside(error);
  else if (type == S_IFBLK)
    error = "a block device is not written to";
  else if (type == S_IFDIR)
    error = reason(EISDIR);
  else
    ok = open_in_place(error);
  if (!ok) {
    abandon();
    return false;
  }
  hold_size_limit_signal();
  holding_ = true;
  path_ = path;
  return true;
}

bool Replacement::open_new(const std::string& path, NextName next, std::string& error) {
  abandon();
  placed_.clear();
  if (!resolve_target(path, target_, error)) return false;
  // Whatever has the name now is not this file's to take the place or permissions of.
  target_.exists = false;
  if (!open_beside(error)) {
    abandon();
    return false;
  }
  hold_size_limit_signal();
  holding_ = true;
  path_ = path;
  next_ = next ? std::move(next) : [](const std::string&) { return std::optional<std::string>(); };
  return true;
}

bool Replacement::open_in_place(std::string& error) {
  Descriptor fd(::openat(target_.folder.get(), target_.name.c_str(),
                         O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return error = reason(errno), false;
  // What was looked at is what is written: not a device or a file put there meanwhile.
  struct stat now {};
  if (::fstat(fd.get(), &now) != 0) return error = reason(errno), false;
  if (now.st_dev != target_.status.st_dev || now.st_ino != target_.status.st_ino ||
      (now.st_mode & S_IFMT) != (target_.status.st_mode & S_IFMT))
    return error = "the file changed while it was opened", false;
  file_ = ::fdopen(fd.get(), "wb");
  if (!file_) return error = reason(errno), false;
  fd.release();
  in_place_ = true;
  return true;
}

bool Replacement::open_beside(std::string& error) {
  const int folder = target_.folder.get();
  Descriptor fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!fd.valid() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // No unnamed files here: a named one, made only if no file has its name.
    for (int tries = 0; tries < kNameTries && !fd.valid(); ++tries) {
      temporary_ = temporary_name(target_.name);
      fd.reset(::openat(folder, temporary_.c_str(),
                        O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666));
      if (!fd.valid() && errno != EEXIST) break;
    }
    if (!fd.valid()) temporary_.clear();
  }
  if (!fd.valid()) return error = reason(errno), false;
  if (target_.exists) {
    // The old file's owner and group where this process may give them (root may, a user may
    // give a group of theirs), then its permissions without the set-ID bits, which a change
    // of owner would clear anyway.
    const struct stat& old = target_.status;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0)
        if (::fchown(fd.get(), uid_t(-1), old.st_gid) != 0) {
          // Kept as this process's own.
        }
    }
    ::fchmod(fd.get(), old.st_mode & 0777);
  }
  file_ = ::fdopen(fd.get(), "wb");
  if (!file_) return error = reason(errno), false;
  fd.release();
  return true;
}

bool Replacement::link_unnamed(const std::string& name) {
  const int fd = ::fileno(file_);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int folder = target_.folder.get();
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc, only a process that may open any file by its handle links it.
  const int err = errno;
  if (err == ENOENT && ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  errno = err;
  return false;
}

bool Replacement::put_in_place(std::string& error) {
  const int folder = target_.folder.get();
  if (temporary_.empty()) {
    // A new file is linked in at once; over an old one it takes a name first and is renamed.
    if (!target_.exists && link_unnamed(target_.name)) return true;
    if (!target_.exists && errno != EEXIST) return error = reason(errno), false;
    for (int tries = 0; tries < kNameTries && temporary_.empty(); ++tries) {
      const std::string name = temporary_name(target_.name);
      if (link_unnamed(name))
        temporary_ = name;
      else if (errno != EEXIST)
        break;
    }
    if (temporary_.empty()) return error = reason(errno), false;
  }
  if (::renameat(folder, temporary_.c_str(), folder, target_.name.c_str()) != 0)
    return error = reason(errno), false;
  temporary_.clear();
  return true;
}

bool Replacement::claim(const std::string& name) {
  if (temporary_.empty()) return link_unnamed(name);  // a link never replaces
  const int folder = target_.folder.get();
#ifdef RENAME_NOREPLACE
  if (::renameat2(folder, temporary_.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) {
    temporary_.clear();
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system that cannot rename without replacing still links without replacing.
  if (::linkat(folder, temporary_.c_str(), folder, name.c_str(), 0) == 0) {
    ::unlinkat(folder, temporary_.c_str(), 0);
    temporary_.clear();
    return true;
  }
  if (errno == EEXIST) return false;
  // One without links either (the page's memory, which one process owns): the name looked
  // at, then taken.
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT) return false;
  if (::renameat(folder, temporary_.c_str(), folder, name.c_str()) != 0) return false;
  temporary_.clear();
  return true;
}

bool Replacement::put_in_place_new(std::string& error) {
  const std::string folder = path_.substr(0, path_.rfind('/') + 1);
  std::string name = target_.name;
  for (int tries = 0; tries < kNewNameTries; ++tries) {
    if (claim(name)) {
      placed_ = folder + name;
      return true;
    }
    if (errno != EEXIST) return error = reason(errno), false;
    const std::optional<std::string> next = next_(name);
    if (!next) break;
    if (next->empty() || next->find('/') != std::string::npos)
      return error = "a new name outside the folder", false;
    name = *next;
  }
  return error = "every free name was taken meanwhile", false;
}

bool Replacement::commit(std::string& error) {
  if (!file_) {
    error = "no file is being written";
    abandon();
    return false;
  }
  errno = 0;
  bool ok = true;
  if (std::fflush(file_) != 0 || std::ferror(file_)) {
    error = reason(errno ? errno : EIO);
    ok = false;
  }
  // Pipes and terminals cannot be synced; that is no failure.
  if (ok && ::fsync(::fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) {
    error = reason(errno);
    ok = false;
  }
  if (ok && !in_place_) ok = next_ ? put_in_place_new(error) : put_in_place(error);
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (ok && closed != 0 && in_place_) {
    error = reason(errno);
    ok = false;
  }
  if (ok && !next_) placed_ = path_;
  if (!ok) placed_.clear();
  abandon();
  return ok;
}

void Replacement::close_file() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
}

void Replacement::abandon() {
  close_file();
  if (!temporary_.empty()) ::unlinkat(target_.folder.get(), temporary_.c_str(), 0);
  temporary_.clear();
  in_place_ = false;
  target_ = TargetPath{};
  next_ = nullptr;
  path_.clear();
  if (holding_) release_size_limit_signal();
  holding_ = false;
}

}  // namespace platform

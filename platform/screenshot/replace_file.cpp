#include "platform/screenshot/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string reason(int err) { return std::strerror(err); }

// Fills `file` through `write`, makes sure it reached the disk, and closes it.
bool write_and_close(std::FILE* file,
                     const std::function<bool(std::FILE* file, std::string& error)>& write,
                     std::string& error) {
  // A file-size limit must fail the write, not end the process.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &old);
  errno = 0;
  bool ok = write(file, error);
  if (ok && (std::fflush(file) != 0 || std::ferror(file))) {
    error = reason(errno ? errno : EIO);
    ok = false;
  }
  // Pipes and terminals cannot be synced; that is no failure.
  if (ok && ::fsync(::fileno(file)) != 0 && errno != EINVAL && errno != EROFS) {
    error = reason(errno);
    ok = false;
  }
  if (std::fclose(file) != 0 && ok) {
    error = reason(errno);
    ok = false;
  }
  ::sigaction(SIGXFSZ, &old, nullptr);
  return ok;
}

bool write_in_place(const std::string& path,
                    const std::function<bool(std::FILE* file, std::string& error)>& write,
                    std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = reason(errno);
    return false;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = reason(errno);
    ::close(fd);
    return false;
  }
  return write_and_close(file, write, error);
}

}  // namespace

bool replace_file(const std::string& target,
                  const std::function<bool(std::FILE* file, std::string& error)>& write,
                  std::string& error) {
  // A link is followed: the file it names is replaced and the link stays.
  std::string path = target;
  if (char* real = ::realpath(target.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  // A pipe or a device has no old contents to keep and cannot be renamed over: written in
  // place (a pipe nobody reads waits here, and a signal ends the wait).
  if (exists && !S_ISREG(old.st_mode)) return write_in_place(path, write, error);
  // Beside the target, so that the rename stays on one file system.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = reason(errno);
    return false;
  }
  // mkstemp makes the file private; the picture gets the old file's permissions, or the
  // usual ones.
  mode_t mode = old.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = reason(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  bool ok = write_and_close(file, write, error);
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = reason(errno);
    ok = false;
  }
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace platform

#include "platform/screenshot/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string reason(int err) { return std::strerror(err); }

}  // namespace

bool replace_file(const std::string& path,
                  const std::function<bool(std::FILE* file, std::string& error)>& write,
                  std::string& error) {
  // Beside the target, so that the rename stays on one file system.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = reason(errno);
    return false;
  }
  // mkstemp makes the file private; a finished picture gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = reason(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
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
  if (ok && ::fsync(::fileno(file)) != 0 && errno != EINVAL) {
    error = reason(errno);
    ok = false;
  }
  if (std::fclose(file) != 0 && ok) {
    error = reason(errno);
    ok = false;
  }
  ::sigaction(SIGXFSZ, &old, nullptr);
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = reason(errno);
    ok = false;
  }
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace platform

#include "platform/display/window/library_chatter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform::window {

bool CaughtStderr::library_line(const std::string& line) {
  for (const char* prefix :
       {"ALSA lib ", "Cannot connect to server", "jack", "JACK", "error: XDG_"})
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

CaughtStderr::CaughtStderr() {
  std::fflush(stderr);
  char path[] = "/tmp/land1-stderr-XXXXXX";
  file_ = ::mkstemp(path);
  if (file_ < 0) return;
  ::unlink(path);
  saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || ::dup2(file_, 2) < 0) {
    if (saved_ >= 0) ::close(saved_);
    ::close(file_);
    saved_ = file_ = -1;
  }
}

void CaughtStderr::release() {
  if (file_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, 2);
  ::close(saved_);
  std::string caught;
  char buffer[4096];
  ::lseek(file_, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0;)
    caught.append(buffer, std::size_t(n));
  ::close(file_);
  saved_ = file_ = -1;
  std::size_t start = 0;
  while (start < caught.size()) {
    std::size_t end = caught.find('\n', start);
    if (end == std::string::npos) end = caught.size();
    const std::string line = caught.substr(start, end - start);
    if (!line.empty() && !library_line(line)) std::fprintf(stderr, "%s\n", line.c_str());
    start = end + 1;
  }
}

}  // namespace platform::window

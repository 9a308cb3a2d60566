#include "platform/display/terminal/stderr_hold.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace platform::terminal {
namespace {

volatile sig_atomic_t terminal_fd = -1;  // the terminal's standard error while held
volatile sig_atomic_t held_fd = -1;      // the temporary file

}  // namespace

void hold_stderr() {
  if (held_fd >= 0 || !isatty(2)) return;
  std::FILE* f = std::tmpfile();
  if (!f) return;
  std::fflush(stderr);
  const int saved = dup(2);
  const int file = dup(fileno(f));
  std::fclose(f);  // the file lives on through `file`
  if (saved < 0 || file < 0 || dup2(file, 2) < 0) {
    if (saved >= 0) close(saved);
    if (file >= 0) close(file);
    return;
  }
  terminal_fd = saved;
  held_fd = file;
}

void release_stderr() {
  const int saved = terminal_fd, file = held_fd;
  if (saved < 0 || file < 0) return;
  terminal_fd = -1;
  held_fd = -1;
  dup2(saved, 2);
  close(saved);
  char buf[4096];
  if (lseek(file, 0, SEEK_SET) == 0) {
    for (;;) {
      const ssize_t n = read(file, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = write(2, buf + done, std::size_t(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += w;
      }
    }
  }
  close(file);
}

}  // namespace platform::terminal

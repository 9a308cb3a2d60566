#include "platform/display/terminal/stderr_hold.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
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

void release_stderr(int wait_ms) {
  const int saved = terminal_fd, file = held_fd;
  if (saved < 0 || file < 0) return;
  terminal_fd = -1;
  held_fd = -1;
  dup2(saved, 2);
  // Waiting a bounded time takes a descriptor of its own that does not block, so that the
  // terminal's own stays as the shell expects it.
  int out = 2;
  if (wait_ms >= 0) {
    char path[32] = "/proc/self/fd/";
    char digits[12];
    int n = 0;
    for (int v = saved; n == 0 || v > 0; v /= 10) digits[n++] = char('0' + v % 10);
    int at = 14;
    while (n > 0) path[at++] = digits[--n];
    path[at] = '\0';
    out = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  close(saved);
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t until = int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000 + wait_ms;
  char buf[4096];
  bool gave_up = out < 0;
  if (!gave_up && lseek(file, 0, SEEK_SET) == 0) {
    for (;;) {
      const ssize_t n = read(file, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      for (ssize_t done = 0; done < n && !gave_up;) {
        const ssize_t w = write(out, buf + done, std::size_t(n - done));
        if (w > 0) {
          done += w;
        } else if (w < 0 && errno == EAGAIN) {
          clock_gettime(CLOCK_MONOTONIC, &now);
          const int64_t left = until - (int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
          struct pollfd p {
            out, POLLOUT, 0
          };
          gave_up = left <= 0 || poll(&p, 1, int(left)) == 0;
        } else if (!(w < 0 && errno == EINTR)) {
          gave_up = true;
        }
      }
      if (gave_up) break;
    }
  }
  if (out != 2 && out >= 0) close(out);
  close(file);
}

}  // namespace platform::terminal

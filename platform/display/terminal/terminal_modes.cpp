#include "platform/display/terminal/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "platform/display/terminal/stderr_hold.h"
#include "platform/runtime/runtime.h"

namespace platform::terminal {
namespace {

// The window title is saved on the terminal's title stack, to come back on the way out.
constexpr char kEnterScreen[] = "\x1b[22;0t\x1b[?1049h\x1b[?25l";
// Also ends a frame cut short and resets colours, so that nothing is left half set. The
// cursor goes home and the picture is erased first: a terminal that resizes its normal screen
// on the way back (tmux) may otherwise keep rows of the picture above the cursor.
constexpr char kLeaveScreen[] =
    "\x1b[?2026l\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l\x1b[23;0t";

// Mouse reports are turned off on the way out in any case.
constexpr char kMouseOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l";

// Read by the signal handlers, so plain flags and a copy made before any handler can run.
struct Saved {
  struct termios modes {};
  struct termios raw_modes {};
  volatile sig_atomic_t have_modes = 0;
  volatile sig_atomic_t raw = 0;
  volatile sig_atomic_t on_screen = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t key_fd = 0;  // where the keys come from
  volatile sig_atomic_t continued = 0;
};
Saved saved;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_actions[sizeof kCrashSignals / sizeof kCrashSignals[0]];

// Async-signal-safe.
void write_now(const char* p, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(1, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= std::size_t(n);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void restore_now() {
  if (saved.on_screen) {
    saved.on_screen = 0;
    write_now(kLeaveScreen, sizeof kLeaveScreen - 1);
  }
  if (saved.raw && saved.have_modes) {
    saved.raw = 0;
    tcsetattr(saved.key_fd, TCSANOW, &saved.modes);
  }
}

void on_crash(int sig, siginfo_t* info, void*) {
  const int saved_errno = errno;
  restore_now();
  release_stderr();
  // The action that was there before ours takes over: the default one kills the process
  // (with a core where that applies), a sanitizer's reports. A fault happens again when the
  // handler returns; a signal that was sent is sent again.
  for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
    if (kCrashSignals[i] == sig) sigaction(sig, &previous_actions[i], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(sig);
  errno = saved_errno;
}

void on_resize(int) { saved.resized = 1; }

void on_stop(int);

void install_stop_handler() {
  struct sigaction sa {};
  sa.sa_handler = on_stop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGTSTP, &sa, nullptr);
}

// SIGTSTP: the terminal as it was found, then the stop the default action makes; once
// continued, our modes and screen again and the whole picture redrawn.
void on_stop(int) {
  const int saved_errno = errno;
  const bool was_on_screen = saved.on_screen, was_raw = saved.raw;
  // CAN ends an escape sequence that a frame cut short may have left open.
  if (was_on_screen) write_now("\x18", 1);
  restore_now();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGTSTP, &default_action, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  install_stop_handler();
  if (was_raw && saved.have_modes) {
    tcsetattr(saved.key_fd, TCSANOW, &saved.raw_modes);
    saved.raw = 1;
  }
  if (was_on_screen) {
    write_now(kEnterScreen, sizeof kEnterScreen - 1);
    saved.on_screen = 1;
  }
  saved.continued = 1;
  errno = saved_errno;
}

// SIGCONT, after any stop (SIGSTOP too): the shell may have set its own modes meanwhile.
void on_continue(int) {
  const int saved_errno = errno;
  if (saved.raw && saved.have_modes) tcsetattr(saved.key_fd, TCSANOW, &saved.raw_modes);
  saved.continued = 1;
  errno = saved_errno;
}

void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sa.sa_sigaction = on_crash;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
    sigaction(kCrashSignals[i], &sa, &previous_actions[i]);
  struct sigaction winch {};
  winch.sa_handler = on_resize;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = 0;  // a wait in poll() returns, so the new size is drawn at once
  sigaction(SIGWINCH, &winch, nullptr);
  install_stop_handler();
  struct sigaction cont {};
  cont.sa_handler = on_continue;
  sigemptyset(&cont.sa_mask);
  cont.sa_flags = 0;
  sigaction(SIGCONT, &cont, nullptr);
}

// Once a signal asks the program to end, the terminal gets this long to take the way back.
constexpr auto kRestoreTime = std::chrono::seconds(1);

// Standard output's terminal opened again, without blocking, for the display's own writes:
// a terminal that stops reading then cannot hold the program, and the descriptor the shell
// shares stays blocking. Standard output itself where that cannot be.
int output_fd() {
  static const int fd = [] {
    struct stat out {
    }, again{};
    if (!isatty(1) || ::fstat(1, &out) != 0) return 1;
    const int f = ::open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f < 0) return 1;
    if (::fstat(f, &again) != 0 || again.st_rdev != out.st_rdev) {
      ::close(f);
      return 1;
    }
    return f;
  }();
  return fd;
}

// Writes `bytes` to the terminal, waiting for it until `until` at most. False when it is
// gone or did not take them in time.
bool write_until(std::string_view bytes, std::chrono::steady_clock::time_point until) {
  const int fd = output_fd();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    struct pollfd p {
      fd, POLLOUT, 0
    };
    ::poll(&p, 1, int(std::min<int64_t>(left.count(), 100)));
  }
  return true;
}

// The way back when the program ends on a signal: what the terminal has not taken of the
// picture is dropped (CAN ends a sequence cut short), so the way back comes first, within the
// time given.
void leave_in_time() {
  const auto until = std::chrono::steady_clock::now() + kRestoreTime;
  ::tcflush(output_fd(), TCOFLUSH);
  write_until(std::string("\x18") + kLeaveScreen, until);
  std::fflush(stderr);
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  release_stderr(int(std::max<int64_t>(left.count(), 0)));
}

}  // namespace

bool enter_raw_keys(int fd) {
  if (saved.raw) return true;
  struct termios t {};
  if (tcgetattr(fd, &t) != 0) return false;
  if (!saved.have_modes) {
    saved.key_fd = fd;
    saved.modes = t;
    saved.have_modes = 1;
  }
  install_handlers();
  t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | IEXTEN);
  t.c_cflag |= CS8;
  // Ctrl+C stays the interrupt; Ctrl+Z and Ctrl+\ become keys, as on the PC, instead of
  // stopping or dumping the program with the terminal still in our modes.
  t.c_lflag |= ISIG;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  saved.raw_modes = t;
  saved.raw = 1;
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    saved.raw = 0;
    return false;
  }
  return true;
}

void enter_graphics_screen() {
  saved.on_screen = 1;
  write_all(kEnterScreen);
  hold_stderr();
}

void leave_graphics_screen() {
  if (!saved.on_screen) return;
  saved.on_screen = 0;
  if (!write_all(kLeaveScreen) && ending_on_signal()) return leave_in_time();
  std::fflush(stderr);
  release_stderr();
}

void restore_keys() {
  if (!saved.raw) return;
  saved.raw = 0;
  // Mouse reports still on their way would otherwise reach the shell as text. Dropping them
  // waits for the output to drain; a terminal that does not read gets the modes back at once.
  if (!ending_on_signal() && tcsetattr(saved.key_fd, TCSAFLUSH, &saved.modes) == 0) return;
  tcflush(saved.key_fd, TCIFLUSH);
  tcsetattr(saved.key_fd, TCSANOW, &saved.modes);
}

bool write_all(std::string_view bytes) {
  const int fd = output_fd();
  while (!bytes.empty()) {
    // A signal ends the program: a picture nobody takes is not waited for.
    if (ending_on_signal()) return false;
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(std::size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd p {
        fd, POLLOUT, 0
      };
      ::poll(&p, 1, 100);
    } else {
      return false;
    }
  }
  return true;
}

bool take_resize() {
  if (!saved.resized) return false;
  saved.resized = 0;
  return true;
}

std::string_view mouse_reports(bool on) { return on ? kMouseOn : kMouseOff; }

bool take_continued() {
  if (!saved.continued) return false;
  saved.continued = 0;
  return true;
}

}  // namespace platform::terminal

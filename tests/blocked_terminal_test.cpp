// The built program on a terminal that stops reading (a pseudo-terminal whose other side is
// no longer read, as with Ctrl+S or a stuck connection), ended by a signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Reads what `fd` has for up to `ms` milliseconds into `text`.
void read_for(int fd, int ms, std::string& text) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  char buf[65536];
  while (Clock::now() < until) {
    struct pollfd p {
      fd, POLLIN, 0
    };
    if (::poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0)
      text.append(buf, std::size_t(n));
    else  // no terminal side open yet, or any more
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Waits for `pid` up to `seconds`; its status (128 + signal), or -1 while it runs.
int wait_for(pid_t pid, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  do {
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (Clock::now() < until);
  return -1;
}

// The run on a terminal that stops reading, ended by `sig`: with `status` within 2 s.
void end_blocked_run(int sig, int status_wanted) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string name = ::ptsname(master);
  const struct winsize size { 40, 100, 0, 0 };
  ::ioctl(master, TIOCSWINSZ, &size);
  struct termios before {};
  {
    const int slave = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    ::close(slave);
  }

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int tty = ::open(name.c_str(), O_RDWR);  // the controlling terminal
    if (tty < 0 || ::chdir(LAND1_SOURCE_DIR) != 0) ::_exit(126);
    for (int fd = 0; fd < 3; ++fd) ::dup2(tty, fd);
    const char* env[] = {"PATH=/usr/bin:/bin",   "TERM=xterm-256color", "COLORTERM=truecolor",
                         "LAND1_VIDEO=terminal", "LAND1_CLOCK=1000",    nullptr};
    ::execle(LAND1_PROGRAM, LAND1_PROGRAM, nullptr, env);
    ::_exit(127);
  }
  std::string seen;
  for (int i = 0; i < 100 && seen.find("\x1b[?1049h") == std::string::npos; ++i)
    read_for(master, 100, seen);
  ASSERT_NE(seen.find("\x1b[?1049h"), std::string::npos) << "the graphics screen never came";
  const std::string answers = "5\r10\r5\r5\r";
  ASSERT_EQ(::write(master, answers.data(), answers.size()), ssize_t(answers.size()));
  read_for(master, 500, seen);  // the landscape begins
  // Nobody reads any more: the program's writes fill the terminal and wait.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_EQ(wait_for(pid, 0), -1) << "the run ended before the terminal blocked";

  const auto sent = Clock::now();
  ::kill(pid, sig);
  const int status = wait_for(pid, 2.0);
  const double took = std::chrono::duration<double>(Clock::now() - sent).count();
  if (status < 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  EXPECT_EQ(status, status_wanted) << "after " << took << " s";

  // The modes are back at once; the way back to the normal screen once the terminal reads.
  const int watcher = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(watcher, 0);
  struct termios after {};
  ASSERT_EQ(::tcgetattr(watcher, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cc[VSUSP], before.c_cc[VSUSP]);
  std::string rest;
  read_for(master, 300, rest);
  EXPECT_NE(rest.find("\x1b[?1049l"), std::string::npos) << "no way back to the normal screen";
  EXPECT_NE(rest.find("\x1b[?25h"), std::string::npos) << "the cursor stays hidden";
  ::close(watcher);
  ::close(master);
}

TEST(BlockedTerminal, SignalEndsTheRunWithinTwoSecondsAndTheModesComeBack) {
  for (const auto& [sig, status] : {std::pair{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 0}}) {
    SCOPED_TRACE(strsignal(sig));
    end_blocked_run(sig, status);
  }
}

}  // namespace

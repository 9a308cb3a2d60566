#include "tests/support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/child_process.h"

namespace land1_test {

PtyTerminal::PtyTerminal(const std::string& program, const std::string& directory, int cols,
                         int rows, int xpixel, int ypixel,
                         const std::vector<std::string>& environment) {
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_xpixel = static_cast<unsigned short>(xpixel);
  ws.ws_ypixel = static_cast<unsigned short>(ypixel);
  std::vector<std::string> env = clean_environment(environment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execve(path.c_str(), argv, envp.data());
    ::_exit(127);
  }
  if (pid_ < 0) master_ = -1;
}

PtyTerminal::~PtyTerminal() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int st;
    ::waitpid(pid_, &st, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtyTerminal::read_some(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) <= 0) return;
  char buf[65536];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n <= 0) {
    // The program's side is closed: nothing more to read; do not spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms > 0 ? 5 : 0));
    return;
  }
  output_.append(buf, std::size_t(n));
  arrivals_.emplace_back(output_.size(), Clock::now());
}

bool PtyTerminal::read_until(const std::function<bool(const std::string&)>& done,
                             std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (!done(output_)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    read_some(int(std::min<long long>(left, 50)));
  }
  return true;
}

bool PtyTerminal::read_until_quiet(std::chrono::milliseconds quiet,
                                   std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  auto last = Clock::now();
  std::size_t seen = output_.size();
  while (Clock::now() < until) {
    read_some(20);
    if (output_.size() != seen) {
      seen = output_.size();
      last = Clock::now();
    } else if (Clock::now() - last >= quiet) {
      return true;
    }
  }
  return false;
}

PtyTerminal::Clock::time_point PtyTerminal::first_seen(const std::string& part) const {
  const std::size_t at = output_.find(part);
  if (at == std::string::npos) return {};
  for (const auto& [size, when] : arrivals_)
    if (size >= at + part.size()) return when;
  return {};
}

void PtyTerminal::type(const std::string& bytes) {
  if (master_ >= 0 && ::write(master_, bytes.data(), bytes.size()) < 0) return;
}

void PtyTerminal::resize(int cols, int rows, int xpixel, int ypixel) {
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_xpixel = static_cast<unsigned short>(xpixel);
  ws.ws_ypixel = static_cast<unsigned short>(ypixel);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

int PtyTerminal::wait(std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    int st = 0;
    const pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    read_some(20);  // keeps the terminal drained, so the program is never held by a full pty
  }
  return -1;
}

}  // namespace land1_test

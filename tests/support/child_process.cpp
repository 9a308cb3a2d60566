/*
 * Runs a program as a child through fork and execve, feeds and drains its pipes and collects its
 * exit status. The constructor leaves this side's pipe ends in in_, out_ and err_, where -1 means
 * closed or no pipe. A child with much to say blocks once a pipe is full, so communicate() belongs
 * before wait(). Only reap() calls waitpid; it sets reaped_, which keeps wait(), kill() and the
 * destructor from using a pid the system may have given to another process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace land1_test {

namespace {

// As in a shell: exit 3 gives 3, death by SIGKILL (9) gives 137. waitpid is not asked for stopped
// children, so one that did not exit was ended by a signal.
int decode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> child_environment(const Launch& launch) {
  if (!launch.inherit_environment) return launch.environment;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Whole names are compared, so PATH=x replaces PATH but not PATHEXT. Dropping the inherited
    // entry keeps a name from appearing twice.
    for (const auto& extra : launch.environment) replaced |= name_of(extra) == name_of(entry);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), launch.environment.begin(), launch.environment.end());
  return env;
}

// Resetting to -1 makes a second close do nothing; the old number could by then belong to another
// open file.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child: makes `target` the given stream; `pipe_end` is the child's end of a pipe.
bool attach(const Stream& stream, int target, int pipe_end) {
  int fd = -1;
  switch (stream.kind) {
    case Stream::Kind::inherit:
      return true;
    case Stream::Kind::pipe:
      fd = pipe_end;
      break;
    case Stream::Kind::null:
      fd = ::open("/dev/null", (target == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
      break;
    case Stream::Kind::file:
      fd = target == 0
               ? ::open(stream.path.c_str(), O_RDONLY | O_CLOEXEC)
               : ::open(stream.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      break;
  }
  if (fd < 0) return false;
  // dup2 onto itself would keep close-on-exec set.
  if (fd == target) return ::fcntl(fd, F_SETFD, 0) == 0;
  return ::dup2(fd, target) == target;
}

}  // namespace

std::vector<std::string> clean_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::string find_program(const std::string& name) {
  // A name with a slash is taken as it is, without a check that it exists.
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty PATH element means the current folder.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

ChildProcess::ChildProcess(const Launch& launch) {
  if (launch.argv.empty()) return;
  // Everything the child needs is made before fork: after it only plain system calls.
  std::string program = find_program(launch.argv[0]);
  // Not found: execve still tries the bare name, and when that fails the child ends with 127, so
  // the caller sees a started child.
  if (program.empty()) program = launch.argv[0];
  // Copies, because execve wants writable char pointers. argv and envp point into these strings,
  // which must not change from here on.
  std::vector<std::string> args = launch.argv, env = child_environment(launch);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  // Close-on-exec drops the child's spare pipe ends at execve. Otherwise it would hold the write
  // end of its own input and never read end of file.
  auto open_pipe = [](const Stream& s, int(&fds)[2]) {
    return s.kind != Stream::Kind::pipe || ::pipe2(fds, O_CLOEXEC) == 0;
  };
  auto close_all = [&] {
    for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1]}) close_fd(*fd);
  };
  if (!open_pipe(launch.in, in) || !open_pipe(launch.out, out) || !open_pipe(launch.err, err)) {
    close_all();
    return;
  }

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);  // as from a shell, whatever the test process ignores
    if (!attach(launch.in, 0, in[0]) || !attach(launch.out, 1, out[1]) ||
        !attach(launch.err, 2, err[1]))
      ::_exit(126);
    // Done after attach, so relative stream paths start from the parent's folder, while a relative
    // program path is resolved in the new one. _exit skips exit handlers and the flushing of
    // buffers copied from the parent.
    if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  // The parent must give up the child's ends: with out[1] still open here, reading out[0] would
  // never reach the end.
  close_fd(in[0]);
  close_fd(out[1]);
  close_fd(err[1]);
  if (pid < 0) {
    close_all();
    return;
  }
  pid_ = pid;
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
}

ChildProcess::~ChildProcess() {
  close_input();
  close_output();
  close_fd(err_);
  if (started() && !reaped_) {
    ::kill(pid_, SIGKILL);
    int ignored;
    reap(0, ignored);
  }
}

void ChildProcess::close_input() { close_fd(in_); }
void ChildProcess::close_output() { close_fd(out_); }

bool ChildProcess::communicate(const std::string& input, std::chrono::milliseconds timeout,
                               std::string& out, std::string& err) {
  ::signal(SIGPIPE, SIG_IGN);  // a child that ends before reading all its input
  std::size_t written = 0;
  // Closing at once lets the child read end of file. With input to send, non-blocking writes keep
  // this side from hanging on a full pipe while the child waits for its output to be read.
  if (input.empty())
    close_input();
  else if (in_ >= 0)
    ::fcntl(in_, F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (in_ >= 0 || out_ >= 0 || err_ >= 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // poll skips negative descriptors and reports no events for them, so closed streams need no
    // special case. The 100 ms limit brings the loop back to the deadline check.
    pollfd fds[3] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}, {in_, POLLOUT, 0}};
    if (::poll(fds, 3, 100) < 0) continue;
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
      // After a hang-up read still returns what is left in the pipe, then 0, which closes this
      // end.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0)
        (i == 0 ? out : err).append(buf, std::size_t(n));
      else if (n == 0 || errno != EINTR)
        close_fd(i == 0 ? out_ : err_);
    }
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = ::write(in_, input.data() + written, input.size() - written);
      if (n > 0) written += std::size_t(n);
      // When the child no longer reads, the rest of the input is dropped and collecting goes on; a
      // full pipe or an interrupted call is tried again.
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) close_input();
    }
  }
  return true;
}

bool ChildProcess::reap(int options, int& status) {
  for (;;) {
    int s = 0;
    const pid_t r = ::waitpid(pid_, &s, options);
    if (r < 0 && errno == EINTR) continue;
    // With WNOHANG waitpid returns 0 while the child still runs, which ends up here too.
    if (r != pid_) return false;
    reaped_ = true;
    status_ = decode(s);
    status = status_;
    return true;
  }
}

bool ChildProcess::wait(std::chrono::milliseconds timeout, int& status) {
  if (!started()) return false;
  if (reaped_) {
    status = status_;
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tried before the deadline is checked, so a timeout of 0 still notices a child that has
    // ended.
    if (reap(WNOHANG, status)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int ChildProcess::wait() {
  if (!started()) return -1;
  int status = status_;
  if (!reaped_) reap(0, status);
  return status;
}

void ChildProcess::kill(int sig) {
  if (started() && !reaped_) ::kill(pid_, sig);
}

}  // namespace land1_test

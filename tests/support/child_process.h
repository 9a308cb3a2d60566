#pragma once
// Starts a program as a child process (fork + exec) with a chosen environment, folder and
// standard streams, and waits for it with a time limit or stops it.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace land1_test {

// Where one standard stream of the child goes.
struct Stream {
  enum class Kind { inherit, null, pipe, file };
  Kind kind = Kind::inherit;
  std::string path;  // for `file`: created or truncated

  static Stream inherit() { return {}; }
  static Stream null() { return {Kind::null, {}}; }
  static Stream pipe() { return {Kind::pipe, {}}; }
  static Stream file(const std::string& path) { return {Kind::file, path}; }
};

// A clean environment: PATH=/usr/bin:/bin and then `extra` ("NAME=value").
std::vector<std::string> clean_environment(const std::vector<std::string>& extra = {});

// The full path of `name` found in this process's PATH, or empty.
std::string find_program(const std::string& name);

struct Launch {
  std::vector<std::string> argv;  // argv[0]: a path, or a name looked up in PATH
  std::string directory;          // empty: this process's folder
  bool inherit_environment = false;
  std::vector<std::string> environment;  // the whole environment, or added to the inherited one
  Stream in, out, err;
};

class ChildProcess {
 public:
  // Starts the child. In it, status 126 means the folder was missing, 127 the program.
  explicit ChildProcess(const Launch& launch);
  // Kills (SIGKILL) and reaps a child still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // This side of the pipes, -1 where the stream is no pipe (or was closed).
  int input() const { return in_; }
  int output() const { return out_; }
  int error_output() const { return err_; }
  void close_input();
  void close_output();

  // Writes `input` to the input pipe (then closes it) while collecting the output and error
  // pipes until both end or `timeout` passes. False on the timeout.
  bool communicate(const std::string& input, std::chrono::milliseconds timeout, std::string& out,
                   std::string& err);

  // Waits at most `timeout` for the end; true with `status` (exit status, or 128 + signal).
  bool wait(std::chrono::milliseconds timeout, int& status);
  // Waits however long it takes; the exit status, or 128 + signal (-1 when never started).
  int wait();
  // Sends `sig` unless the child has already been reaped.
  void kill(int sig);

 private:
  bool reap(int options, int& status);

  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
};

}  // namespace land1_test

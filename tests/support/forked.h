#pragma once
// A function run in a child process of the test (fork, no exec): for what must be seen from
// outside, such as a call that may hang, the memory a call takes, or processes racing.

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace land1_test {

class Forked {
 public:
  // Starts a child that runs `f` and exits with its value (gtest's checks do not work there).
  explicit Forked(const std::function<int()>& f);
  // Kills (SIGKILL) and reaps a child still running.
  ~Forked();
  Forked(const Forked&) = delete;
  Forked& operator=(const Forked&) = delete;

  // The child's exit status, or 128 + the signal that ended it; a child still running after
  // `timeout` is killed first (137). -1 when the child could not be started.
  int wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
};

// Starts counting this process's peak resident memory afresh (Linux).
void reset_peak_memory();
// This process's peak resident memory since the last reset, in KiB; -1 where unknown.
long peak_memory_kib();

}  // namespace land1_test

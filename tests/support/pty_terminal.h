#pragma once
// The built program on a pseudo-terminal whose other end is the test: what the program writes
// is collected with the time it came, and the test answers the program's queries as a chosen
// terminal would and types keys. For tests of what the terminal display asks and draws.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace land1_test {

class PtyTerminal {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `program` in `directory` on a terminal of `cols` x `rows` cells and `xpixel` x
  // `ypixel` pixels (0: not said), with a clean environment plus `environment`.
  PtyTerminal(const std::string& program, const std::string& directory, int cols, int rows,
              int xpixel, int ypixel, const std::vector<std::string>& environment);
  ~PtyTerminal();

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Reads what the program writes until `done(output)` holds or `timeout` passes.
  bool read_until(const std::function<bool(const std::string&)>& done,
                  std::chrono::milliseconds timeout);
  // Reads until the program has written nothing for `quiet`, or `timeout` passes.
  bool read_until_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
  // Everything the program wrote so far.
  const std::string& output() const { return output_; }
  // When the output first held `part` (Clock's epoch when it never did).
  Clock::time_point first_seen(const std::string& part) const;

  void type(const std::string& bytes);

  // The terminal takes a new size, as a resized window (the program gets SIGWINCH).
  void resize(int cols, int rows, int xpixel, int ypixel);

  // Waits for the end; the exit status, or 128 + signal, or -1 after `timeout`.
  int wait(std::chrono::milliseconds timeout);

 private:
  void read_some(int timeout_ms);

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
  std::vector<std::pair<std::size_t, Clock::time_point>> arrivals_;  // output size after each read
};

}  // namespace land1_test

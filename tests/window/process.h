#pragma once
// The built program started in the background, as from a desktop: standard input /dev/null,
// its output collected in files, so a test can drive its window meanwhile.

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace land1_test {

// Runs a shell command and gives its standard output without the trailing line ends.
std::string shell_output(const std::string& command);

class Process {
 public:
  // Starts `program` in `directory` with a clean environment plus `environment`.
  Process(const std::string& program, const std::string& directory,
          const std::vector<std::string>& environment, const std::string& output_prefix);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  int pid() const { return child_.pid(); }
  // Waits at most `ms` for the end; true with `status` (exit status, or 128 + signal).
  bool wait(int ms, int& status);
  // Processor time used so far, in clock ticks (user + system), from /proc.
  long cpu_ticks() const;
  std::string out() const;
  std::string err() const;

 private:
  std::string out_path_, err_path_;
  ChildProcess child_;  // killed and reaped at the end if still running
};

}  // namespace land1_test

#pragma once
// Runs the built program as a process, the way a user or a script does.

#include <string>
#include <vector>

namespace land1_test {

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// In a forked child whose standard streams are set: runs `program` in `directory` with the
// given extra environment on top of a clean one. Does not return (126: no directory, 127: no
// program).
[[noreturn]] void exec_program(const std::string& program, const std::string& directory,
                               const std::vector<std::string>& environment);

// Runs `program` in `directory` with `input` on standard input (a pipe), the given extra
// environment ("NAME=value") on top of a clean one, and waits at most `seconds`.
ProgramResult run_program(const std::string& program, const std::string& directory,
                          const std::string& input, const std::vector<std::string>& environment,
                          int seconds = 60);

}  // namespace land1_test

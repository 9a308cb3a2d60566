#pragma once
// Runs the built program as a process, the way a user or a script does.

#include <string>
#include <vector>

namespace land1_test {

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// Runs `program` in `directory` with `input` on standard input (a pipe), the given extra
// environment ("NAME=value") on top of a clean one, and waits at most `seconds` (then kills
// it). Status 126: no such directory, 127: no such program.
ProgramResult run_program(const std::string& program, const std::string& directory,
                          const std::string& input, const std::vector<std::string>& environment,
                          int seconds = 60);

// The same with arguments: argv[0] is the program.
ProgramResult run_command(const std::vector<std::string>& argv, const std::string& directory,
                          const std::string& input, const std::vector<std::string>& environment,
                          int seconds = 60);

}  // namespace land1_test

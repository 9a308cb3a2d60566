#pragma once
// A run's recording (kept in its screenshot) replayed headless, and files read whole, so that
// a test can compare the two pictures byte for byte.

#include <string>

#include "tests/support/run_program.h"

namespace land1_test {

// The whole file; empty when it cannot be read.
std::string file_bytes(const std::string& path);

// Runs `program` in `directory` headless, replaying the run recorded in the picture
// `recording`, and saves its screenshot to `replayed`.
ProgramResult replay_headless(const std::string& program, const std::string& directory,
                              const std::string& recording, const std::string& replayed);

}  // namespace land1_test

/*
 * Runs a program headless with variables that name the recording to replay and the screenshot to
 * write, and reads whole files as raw bytes.
 */
#include "tests/support/replay.h"

#include <fstream>
#include <iterator>

namespace land1_test {

std::string file_bytes(const std::string& path) {
  // A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

ProgramResult replay_headless(const std::string& program, const std::string& directory,
                              const std::string& recording, const std::string& replayed) {
  return run_program(
      program, directory, "",
      {"LAND1_VIDEO=headless", "LAND1_REPLAY=" + recording, "LAND1_SCREENSHOT=" + replayed});
}

}  // namespace land1_test

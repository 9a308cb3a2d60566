#pragma once
// Sound libraries write several lines of their own to standard error when there is no sound
// card. While the audio device opens, standard error is caught, and the program says in one
// line of its own what went wrong.

#include <string>

namespace platform::window {

// Catches what is written to standard error (file descriptor 2) from construction until
// release(); lines that `keep` accepts are written out then, the others dropped.
class CaughtStderr {
 public:
  CaughtStderr();
  ~CaughtStderr() { release(); }
  CaughtStderr(const CaughtStderr&) = delete;
  CaughtStderr& operator=(const CaughtStderr&) = delete;

  // Standard error back, and the kept lines written to it.
  void release();

  // The sound libraries' own lines: dropped.
  static bool library_line(const std::string& line);

 private:
  int saved_ = -1, file_ = -1;
};

}  // namespace platform::window

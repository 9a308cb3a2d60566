#pragma once
// A private X server for one test: Xvfb on a free display number, stopped at the end.

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace land1_test {

class Xvfb {
 public:
  // Starts Xvfb with one 1024 x 768 screen; `running()` tells whether that worked.
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool running() const { return server_ != nullptr; }
  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }
  // Kills the server at once, as when a desktop crashes (SIGKILL: no goodbye to its clients).
  void kill_now();

  // Whether the Xvfb program is installed at all.
  static bool installed();

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace land1_test

#pragma once
// A small window manager on a test's X server, for the behaviour a desktop adds (reparenting,
// configure requests answered), stopped at the end.

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace land1_test {

class WindowManager {
 public:
  // Starts the window manager on `display` (":N"); `running()` tells whether that worked.
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool running() const { return manager_ != nullptr; }

  // Whether the window manager (evilwm) is installed at all.
  static bool installed();

 private:
  std::unique_ptr<ChildProcess> manager_;
};

}  // namespace land1_test

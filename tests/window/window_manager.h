#pragma once
// A small window manager on a test's X server, for the behaviour a desktop adds (reparenting,
// configure requests answered, frames with a title), stopped at the end.

#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace land1_test {

class WindowManager {
 public:
  // evilwm: the smallest; openbox: a desktop's own, which draws the title in the frame.
  enum class Kind { evilwm, openbox };

  // Starts the window manager on `display` (":N"); `running()` tells whether that worked.
  explicit WindowManager(const std::string& display, Kind kind = Kind::evilwm);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool running() const { return manager_ != nullptr; }

  // Whether that window manager is installed at all.
  static bool installed(Kind kind = Kind::evilwm);

 private:
  TempDir home_{"land1_wm_"};  // its settings and log, not the user's
  std::unique_ptr<ChildProcess> manager_;
};

}  // namespace land1_test

#include "tests/window/window_manager.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/window/process.h"

namespace land1_test {
namespace {

const char* program(WindowManager::Kind kind) {
  return kind == WindowManager::Kind::openbox ? "openbox" : "evilwm";
}

}  // namespace

bool WindowManager::installed(Kind kind) { return !find_program(program(kind)).empty(); }

WindowManager::WindowManager(const std::string& display, Kind kind) {
  if (!installed(kind)) return;
  Launch launch;
  if (kind == Kind::openbox)
    launch.argv = {"openbox", "--sm-disable"};
  else  // "fixed" is built into the X server: no font package needed.
    launch.argv = {"evilwm", "-display", display, "-fn", "fixed"};
  launch.inherit_environment = true;
  launch.environment = {"DISPLAY=" + display, "HOME=" + home_.path().string(),
                        "XDG_CONFIG_HOME=" + home_.file("config"),
                        "XDG_CACHE_HOME=" + home_.file("cache")};
  launch.in = launch.out = launch.err = Stream::null();
  manager_ = std::make_unique<ChildProcess>(launch);
  if (!manager_->started()) {
    manager_.reset();
    return;
  }
  if (kind == Kind::openbox) {
    // Managing once it names its window on the root.
    for (int i = 0; i < 100; ++i) {
      if (shell_output("xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK")
              .find("window id") != std::string::npos)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  } else {
    // Managing: it holds the root window's substructure redirect, which xprop cannot show, so
    // wait until it has had time to start (a window mapped before is managed all the same).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  int status = 0;
  if (manager_->wait(std::chrono::milliseconds(0), status)) manager_.reset();
}

WindowManager::~WindowManager() {
  if (!manager_) return;
  manager_->kill(SIGTERM);
  manager_->wait();
}

}  // namespace land1_test

#include "tests/window/window_manager.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/window/process.h"

namespace land1_test {

bool WindowManager::installed() { return !find_program("evilwm").empty(); }

WindowManager::WindowManager(const std::string& display) {
  if (!installed()) return;
  Launch launch;
  // "fixed" is built into the X server: no font package needed.
  launch.argv = {"evilwm", "-display", display, "-fn", "fixed"};
  launch.inherit_environment = true;
  launch.in = launch.out = launch.err = Stream::null();
  manager_ = std::make_unique<ChildProcess>(launch);
  if (!manager_->started()) {
    manager_.reset();
    return;
  }
  // Managing: it holds the root window's substructure redirect, which xprop cannot show, so
  // wait until it has had time to start (a window mapped before is managed all the same).
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int status = 0;
  if (manager_->wait(std::chrono::milliseconds(0), status)) manager_.reset();
}

WindowManager::~WindowManager() {
  if (!manager_) return;
  manager_->kill(SIGTERM);
  manager_->wait();
}

}  // namespace land1_test

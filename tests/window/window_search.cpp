#include "tests/window/window_search.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "tests/window/process.h"

namespace land1_test {
namespace {

// One search: the ids it found, or false when it died on an X error.
bool search(const std::string& criteria, std::string& first) {
  // The ids and the X library's complaint, if any, one a line.
  const std::string out = shell_output("timeout 5 xdotool search " + criteria + " 2>&1");
  std::istringstream lines(out);
  bool died = false;
  first.clear();
  for (std::string line; std::getline(lines, line);) {
    if (line.find("X Error") != std::string::npos || line.find("BadWindow") != std::string::npos)
      died = true;
    else if (first.empty() && !line.empty() &&
             line.find_first_not_of("0123456789") == std::string::npos)
      first = line;
  }
  return !died;
}

}  // namespace

std::string find_window(const std::string& criteria, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string window;
  do {
    search(criteria, window);
    if (!window.empty()) return window;  // found, whatever else vanished meanwhile
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return {};
}

bool no_window(const std::string& criteria) {
  std::string window;
  for (int tries = 0; tries < 50; ++tries) {
    if (search(criteria, window)) return window.empty();
    if (!window.empty()) return false;
  }
  return false;
}

}  // namespace land1_test

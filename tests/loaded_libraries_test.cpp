// What the built program loads when no window is used: none of the desktop's libraries, and
// few at all, read from its own memory map while it waits at the first prompt.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/support/child_process.h"

namespace {

// The shared objects mapped into process `pid`, by file name.
std::set<std::string> shared_objects(int pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> names;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.rfind('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
    names.insert(line.substr(slash + 1));
  }
  return names;
}

// Starts the program with `environment`, waits for its first prompt, and lists what it loaded.
std::set<std::string> loaded_at_first_prompt(const std::vector<std::string>& environment) {
  land1_test::Launch launch;
  launch.argv = {LAND1_PROGRAM};
  launch.directory = LAND1_SOURCE_DIR;
  launch.environment = land1_test::clean_environment(environment);
  launch.in = land1_test::Stream::pipe();
  launch.out = land1_test::Stream::pipe();
  launch.err = land1_test::Stream::null();
  land1_test::ChildProcess child(launch);
  char c;
  if (!child.started() || ::read(child.output(), &c, 1) != 1) return {};
  return shared_objects(child.pid());
}

TEST(LoadedLibraries, NoWindowMeansNoDesktopLibraryAndAtMostTwelve) {
  // Headless chosen with a desktop named (the window is not tried), and the default choice
  // without one.
  for (const auto& environment : {std::vector<std::string>{"LAND1_VIDEO=headless", "DISPLAY=:0"},
                                  std::vector<std::string>{}}) {
    const std::set<std::string> loaded = loaded_at_first_prompt(environment);
    ASSERT_FALSE(loaded.empty()) << "no prompt, or no map";
    std::string all;
    for (const std::string& name : loaded) all += name + " ";
    for (const char* desktop : {"SDL", "libX", "xcb", "wayland", "asound", "pulse", "window.so"})
      EXPECT_EQ(all.find(desktop), std::string::npos) << desktop << " in " << all;
      // The sanitizers' run time brings its own.
#ifndef LAND1_SANITIZED
    EXPECT_LE(loaded.size(), 12u) << all;
#endif
  }
}

}  // namespace

// What the built program loads when no window is used: none of the desktop's libraries, and
// few at all, read from its own memory map while it waits at the first prompt.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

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

#ifdef LAND1_MODULE_DIR
// The program in a prefix of its own, whose window module is missing or is no module: the
// window row says why, and nothing else goes wrong.
TEST(LoadedLibraries, WindowRowSaysWhyItsModuleCannotBeLoaded) {
  namespace fs = std::filesystem;
  land1_test::TempDir prefix("land1_module_");
  fs::create_directories(prefix.path() / "bin");
  fs::copy_file(LAND1_PROGRAM, prefix.path() / "bin/land1");
  const fs::path module = prefix.path() / LAND1_MODULE_DIR / "window.so";
  const std::string program = (prefix.path() / "bin/land1").string();
  const std::vector<std::string> env = {"LAND1_VIDEO=window", "DISPLAY=:0"};
  const std::string refused = "land1: LAND1_VIDEO=window: a valid choice, but not usable here: ";

  // Every folder looked in, once each, and what to install.
  land1_test::ProgramResult r = land1_test::run_program(program, prefix.path(), "", env);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, refused + "its module window.so is not installed (looked in " +
                       module.parent_path().string() + ", " +
                       (prefix.path() / "bin" / LAND1_MODULE_DIR).string() +
                       "): install the land1 package, or LAND1 built with SDL2 (libsdl2-dev)\n");

  fs::create_directories(module.parent_path());
  std::ofstream(module) << "not a module\n";
  r = land1_test::run_program(program, prefix.path(), "", env);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind(refused + "its module cannot be loaded: " + module.string(), 0), 0u)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}
#endif

}  // namespace

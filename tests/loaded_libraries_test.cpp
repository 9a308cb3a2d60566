// What the built program loads: when no window is used, none of the desktop's libraries, and
// when it takes no capture none of the captures' (libpng, zlib, giflib), few at all (read from
// its own memory map while it waits at the first prompt, and from the dynamic loader's account
// of a whole run); and the one line it says when a module it needs is missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/program_copy.h"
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

TEST(LoadedLibraries, NoWindowNoCaptureMeansNoSuchLibraryAndAtMostSix) {
  // Headless chosen with a desktop named (the window is not tried), and the default choice
  // without one.
  for (const auto& environment : {std::vector<std::string>{"LAND1_VIDEO=headless", "DISPLAY=:0"},
                                  std::vector<std::string>{}}) {
    const std::set<std::string> loaded = loaded_at_first_prompt(environment);
    ASSERT_FALSE(loaded.empty()) << "no prompt, or no map";
    std::string all;
    for (const std::string& name : loaded) all += name + " ";
    for (const char* library : {"SDL", "libX", "xcb", "wayland", "asound", "pulse", "window.so",
                                "libpng", "libz.", "libgif", "captures.so"})
      EXPECT_EQ(all.find(library), std::string::npos) << library << " in " << all;
      // The sanitizers' run time brings its own.
#ifndef LAND1_SANITIZED
    EXPECT_LE(loaded.size(), 6u) << all;
#endif
  }
}

// What the dynamic loader says it opened in a whole headless run with `environment`, in `dir`.
std::string opened_in_run(const std::filesystem::path& dir, std::vector<std::string> environment) {
  namespace fs = std::filesystem;
  const fs::path account = dir / "opened";
  fs::remove_all(account);
  fs::create_directory(account);
  environment.insert(environment.end(),
                     {"LAND1_VIDEO=headless", "LAND1_SPEED=max", "LD_DEBUG=files",
                      "LD_DEBUG_OUTPUT=" + (account / "ld").string()});
  const auto r = land1_test::run_program(LAND1_PROGRAM, dir.string(), "2 10 2 5\n", environment);
  if (r.status != 0) return "status " + std::to_string(r.status) + ": " + r.err;
  std::string all;
  for (const auto& file : fs::directory_iterator(account)) {
    std::ifstream in(file.path());
    all.append(std::istreambuf_iterator<char>(in), {});
  }
  return all;
}

TEST(LoadedLibraries, CapturesLibrariesOnlyWhenACaptureOrAReplayOfOneNeedsThem) {
  land1_test::TempDir dir("land1_opened_");
  const std::string shot = dir.file("shot.png"), recording = dir.file("run.gif");
  const std::string text = dir.file("recipe.txt");
  struct Case {
    std::vector<std::string> environment;
    bool captures;
  };
  // In order: the replays read what the captures before them wrote.
  const Case cases[] = {
      {{"LAND1_CLOCK=1000"}, false},
      {{"LAND1_SCREENSHOT=" + shot, "LAND1_CLOCK=1000"}, true},
      {{"LAND1_RECORD=" + recording, "LAND1_CLOCK=1000"}, true},
      {{"LAND1_REPLAY=" + shot}, true},
      {{"LAND1_REPLAY=" + recording}, true},
      {{"LAND1_REPLAY=" + text}, false},
  };
  std::ofstream(text) << "LAND1 " LAND1_VERSION " clock=1000 answers=2,10,2,5\n";
  for (const Case& c : cases) {
    const std::string opened = opened_in_run(dir.path(), c.environment);
    const std::string& shown = c.environment[0];
    ASSERT_NE(opened.find("file=libc.so.6"), std::string::npos) << shown << ": " << opened;
    for (const char* library : {"file=libpng16.so", "file=libz.so", "file=libgif.so"})
      EXPECT_EQ(opened.find(library) != std::string::npos, c.captures) << shown << ", " << library;
  }
}

// The built program alone in a prefix of its own, without the modules an installation has
// beside it: a module it needs says why it is missing in one line, and nothing else goes wrong.
class ModuleMissing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(prefix.path() / "bin");
    std::filesystem::copy_file(LAND1_PROGRAM, program);
  }
  // Where `name` would lie in the installation.
  std::filesystem::path module(const char* name) const {
    return prefix.path() / LAND1_MODULE_DIR / name;
  }
  // The folders a missing module was looked for in, as the line names them.
  std::string looked_in() const {
    return (prefix.path() / LAND1_MODULE_DIR).string() + ", " +
           (prefix.path() / "bin" / LAND1_MODULE_DIR).string();
  }
  // `module` made a file that is no module.
  static void spoil(const std::filesystem::path& module) {
    std::filesystem::create_directories(module.parent_path());
    std::ofstream(module) << "not a module\n";
  }

  land1_test::TempDir prefix{"land1_module_"};
  const std::string program = (prefix.path() / "bin/land1").string();
};

TEST_F(ModuleMissing, ScreenshotSaysWhatToInstall) {
  const std::filesystem::path captures = module("captures.so");
  const std::string shot = prefix.file("shot.png");
  const std::vector<std::string> env = {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + shot};
  const std::string refused = "land1: LAND1_SCREENSHOT: cannot write " + shot + ": ";

  land1_test::ProgramResult r = land1_test::run_program(program, prefix.path(), "0 0 0 0\n", env);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Cannot open output file.\n" + refused +
                       "the captures' module captures.so is not installed (looked in " +
                       looked_in() +
                       "): install the land1 package, or LAND1 again (its captures' module comes "
                       "with every native build)\n");
  EXPECT_FALSE(std::filesystem::exists(shot));

  spoil(captures);
  r = land1_test::run_program(program, prefix.path(), "0 0 0 0\n", env);
  EXPECT_EQ(r.status, 1);
  const std::string line = r.err.substr(r.err.find('\n') + 1);
  EXPECT_EQ(line.rfind(refused + "the captures' module cannot be loaded: " + captures.string(), 0),
            0u)
      << r.err;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << r.err;
}

#ifdef LAND1_WINDOW_MODULE
TEST_F(ModuleMissing, WindowRowSaysWhyItCannotBeLoaded) {
  const std::filesystem::path window = module("window.so");
  const std::vector<std::string> env = {"LAND1_VIDEO=window", "DISPLAY=:0"};
  const std::string refused = "land1: LAND1_VIDEO=window: a valid choice, but not usable here: ";

  // Every folder looked in, once each, and what to install.
  land1_test::ProgramResult r = land1_test::run_program(program, prefix.path(), "", env);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, refused + "its module window.so is not installed (looked in " + looked_in() +
                       "): install the land1 package, or LAND1 built with SDL2 (libsdl2-dev)\n");

  spoil(window);
  r = land1_test::run_program(program, prefix.path(), "", env);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind(refused + "its module cannot be loaded: " + window.string(), 0), 0u)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}
#endif

}  // namespace

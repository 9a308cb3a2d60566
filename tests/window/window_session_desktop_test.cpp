// Without a desktop, or losing it: one line saying why and a clean end.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/screenshot/screenshot.h"
#include "tests/support/run_program.h"
#include "tests/window/process.h"
#include "tests/window/window_session.h"

namespace land1_test {
namespace {

namespace fs = std::filesystem;

TEST_F(WindowSession, ALostDesktopIsOneLineAndACleanEnd) {
  start({});
  answer("5");
  xvfb.reset();  // the X server goes away under the program
  EXPECT_EQ(finish(5), 0);
  const std::string err = program->err();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("lost the connection to the desktop"), std::string::npos) << err;
  platform::Picture screen;
  std::string error;
  EXPECT_TRUE(platform::read_png(shot, screen, error)) << error;  // the exit path ran
}

TEST(WindowWithoutDesktop, AskingForTheWindowEndsWithOneLineAndStatus2) {
  // No DISPLAY nor WAYLAND_DISPLAY in the program's clean environment.
  const auto r =
      land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, "5 10 5 5\n",
                              {"LAND1_VIDEO=window", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("LAND1_VIDEO"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// A desktop named in DISPLAY that does not answer: a display number with no server.
std::string silent_display() {
  for (int n = 97; n < 200; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return std::string(":").append(std::to_string(n));  // not ":" + s: GCC 12's -Wrestrict
  return ":199";
}

TEST(WindowWithoutDesktop, ADesktopThatDoesNotAnswerIsNoWindow) {
  const std::string display = "DISPLAY=" + silent_display();
  // Asked for: the one line saying why, status 2, nothing shown nowhere.
  const auto asked =
      land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, "5 10 5 5\n",
                              {display, "LAND1_VIDEO=window", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS});
  EXPECT_EQ(asked.status, 2);
  EXPECT_EQ(std::count(asked.err.begin(), asked.err.end(), '\n'), 1) << asked.err;
  EXPECT_NE(asked.err.find("needs a desktop"), std::string::npos) << asked.err;
  EXPECT_NE(asked.err.find("a valid choice"), std::string::npos) << asked.err;
  EXPECT_EQ(asked.out, "");
  // The default choice goes on (here to headless: standard input is a pipe) and the run is
  // seen on standard output.
  const auto by_default =
      land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, "1 1 1 1\n",
                              {display, "LAND1_SPEED=max", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS});
  EXPECT_EQ(by_default.status, 0) << by_default.err;
  EXPECT_NE(by_default.out.find("Numero di magneti (5): "), std::string::npos);
}

}  // namespace
}  // namespace land1_test

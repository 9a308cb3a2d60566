// Closing the window, the way a desktop does it, ends the program at once, every time: also
// right after a resize, with a window manager in between; and so does a window that another
// client destroys, without a word of the X library's.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/window/process.h"
#include "tests/window/window_manager.h"
#include "tests/window/window_search.h"
#include "tests/window/xvfb.h"

// For a program built with the sanitizers: leaks of system libraries only.
#define LAND1_LSAN_OPTIONS \
  "suppressions=" LAND1_SOURCE_DIR "/tests/lsan_suppressions.txt:print_suppressions=0"

namespace {

TEST(WindowClose, ResizedThenClosedEndsWithinAFrameFiftyTimes) {
  if (!land1_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed: no window tests";
  if (land1_test::shell_output("command -v xdotool").empty())
    GTEST_SKIP() << "xdotool is not installed: no window tests";
  land1_test::Xvfb xvfb;
  ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
  ::setenv("DISPLAY", xvfb.display().c_str(), 1);  // for xdotool
  // Without a window manager the test still runs, but shows less.
  land1_test::WindowManager manager(xvfb.display());
  if (!manager.running()) std::fprintf(stderr, "no window manager (evilwm): testing without\n");
  land1_test::TempDir temp{"land1_close_"};
  const int sizes[][2] = {{900, 400}, {300, 700}, {1000, 750}, {500, 500}, {641, 479}};
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE("close " + std::to_string(i + 1));
    land1_test::Process program(LAND1_PROGRAM, LAND1_SOURCE_DIR,
                                {"DISPLAY=" + xvfb.display(), "LAND1_VIDEO=window", "LAND1_SCALE=2",
                                 "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS},
                                temp.file("land1"));
    const std::string window =
        land1_test::find_window("--onlyvisible --pid " + std::to_string(program.pid()));
    ASSERT_FALSE(window.empty()) << "no window appeared; stderr: " << program.err();
    const auto& size = sizes[i % 5];
    land1_test::shell_output("xdotool windowsize " + window + " " + std::to_string(size[0]) + " " +
                             std::to_string(size[1]));
    if (i % 2) land1_test::shell_output("sleep 0.05");  // closed after the redraw, or during it
    const auto asked = std::chrono::steady_clock::now();
    land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " close " + window);
    int status = -1;
    ASSERT_TRUE(program.wait(5000, status)) << "the program did not end after the close";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(program.err(), "");
    // A frame and the exit; generous for a loaded machine and the sanitizers.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
  }
}

// xdotool windowclose destroys the window under the program: SDL's next requests on it fail.
TEST(WindowClose, DestroyedFromOutsideEndsQuietlyWithStatus0) {
  if (!land1_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed: no window tests";
  if (land1_test::shell_output("command -v xdotool").empty())
    GTEST_SKIP() << "xdotool is not installed: no window tests";
  land1_test::Xvfb xvfb;
  ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
  ::setenv("DISPLAY", xvfb.display().c_str(), 1);  // for xdotool
  land1_test::WindowManager manager(xvfb.display());
  land1_test::TempDir temp{"land1_destroy_"};
  // At the dialogue, and while the magnets draw (the answers typed for it).
  const std::vector<std::string> runs[] = {{}, {"LAND1_ANSWERS=5 10 5 5", "LAND1_SPEED=2000"}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("destroy " + std::to_string(i + 1));
    std::vector<std::string> env = {"DISPLAY=" + xvfb.display(), "LAND1_VIDEO=window",
                                    "LAND1_SCALE=2", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS};
    env.insert(env.end(), runs[i % 2].begin(), runs[i % 2].end());
    land1_test::Process program(LAND1_PROGRAM, LAND1_SOURCE_DIR, env, temp.file("land1"));
    const std::string window =
        land1_test::find_window("--onlyvisible --pid " + std::to_string(program.pid()));
    ASSERT_FALSE(window.empty()) << "no window appeared; stderr: " << program.err();
    if (i % 2) land1_test::shell_output("sleep 0.5");  // the run is drawing
    land1_test::shell_output("xdotool windowclose " + window + " 2>/dev/null");
    int status = -1;
    ASSERT_TRUE(program.wait(5000, status)) << "the program did not end after the destroy";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(program.err(), "");
  }
}

}  // namespace

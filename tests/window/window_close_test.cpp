// Closing the window, the way a desktop does it, ends the program at once, every time: also
// right after a resize, with a window manager in between; and so does a window that another
// client destroys, without a word of the X library's.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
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

// A private X server with a window manager on it (without one the tests still run, but show
// less), and the program started there in a window.
class WindowClose : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!land1_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed: no window tests";
    if (land1_test::shell_output("command -v xdotool").empty())
      GTEST_SKIP() << "xdotool is not installed: no window tests";
    xvfb = std::make_unique<land1_test::Xvfb>();
    ASSERT_TRUE(xvfb->running()) << "Xvfb did not start";
    ::setenv("DISPLAY", xvfb->display().c_str(), 1);  // for xdotool
    manager = std::make_unique<land1_test::WindowManager>(xvfb->display());
    if (!manager->running()) std::fprintf(stderr, "no window manager (evilwm): testing without\n");
  }

  std::unique_ptr<land1_test::Process> start(const std::vector<std::string>& settings) {
    std::vector<std::string> env = {"DISPLAY=" + xvfb->display(), "LAND1_VIDEO=window",
                                    "LAND1_SCALE=2", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS};
    env.insert(env.end(), settings.begin(), settings.end());
    return std::make_unique<land1_test::Process>(LAND1_PROGRAM, LAND1_SOURCE_DIR, env,
                                                 temp.file("land1"));
  }

  // The program's window once it shows, or empty.
  static std::string window_of(const land1_test::Process& program) {
    return land1_test::find_window("--onlyvisible --pid " + std::to_string(program.pid()));
  }

  std::unique_ptr<land1_test::Xvfb> xvfb;
  std::unique_ptr<land1_test::WindowManager> manager;
  land1_test::TempDir temp{"land1_close_"};
};

TEST_F(WindowClose, ResizedThenClosedEndsWithinAFrameFiftyTimes) {
  const int sizes[][2] = {{900, 400}, {300, 700}, {1000, 750}, {500, 500}, {641, 479}};
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE("close " + std::to_string(i + 1));
    const auto program = start({});
    const std::string window = window_of(*program);
    ASSERT_FALSE(window.empty()) << "no window appeared; stderr: " << program->err();
    const auto& size = sizes[i % 5];
    land1_test::shell_output("xdotool windowsize " + window + " " + std::to_string(size[0]) + " " +
                             std::to_string(size[1]));
    if (i % 2) land1_test::shell_output("sleep 0.05");  // closed after the redraw, or during it
    const auto asked = std::chrono::steady_clock::now();
    land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " close " + window);
    int status = -1;
    ASSERT_TRUE(program->wait(5000, status)) << "the program did not end after the close";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(program->err(), "");
    // A frame and the exit; generous for a loaded machine and the sanitizers.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
  }
}

// xdotool windowclose destroys the window under the program: SDL's next requests on it fail.
TEST_F(WindowClose, DestroyedFromOutsideEndsQuietlyWithStatus0) {
  // At the dialogue, and while the magnets draw (the answers typed for it).
  const std::vector<std::string> runs[] = {{}, {"LAND1_ANSWERS=5 10 5 5", "LAND1_SPEED=2000"}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("destroy " + std::to_string(i + 1));
    const auto program = start(runs[i % 2]);
    const std::string window = window_of(*program);
    ASSERT_FALSE(window.empty()) << "no window appeared; stderr: " << program->err();
    if (i % 2) land1_test::shell_output("sleep 0.5");  // the run is drawing
    const auto asked = std::chrono::steady_clock::now();
    land1_test::shell_output("xdotool windowclose " + window + " 2>/dev/null");
    int status = -1;
    ASSERT_TRUE(program->wait(5000, status)) << "the program did not end after the destroy";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(program->err(), "");
    // Not held by a library that waits for the gone window until the end's bound (2 s) lets
    // the program go; generous below that for a loaded machine and the sanitizers.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1900));
  }
}

}  // namespace

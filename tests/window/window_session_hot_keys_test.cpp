// The window's hot keys (pause, speed, screenshot, recording) and its title, also as a window
// manager reads it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot/screenshot.h"
#include "tests/support/gif_reader.h"
#include "tests/window/process.h"
#include "tests/window/window_manager.h"
#include "tests/window/window_search.h"
#include "tests/window/window_session.h"

namespace land1_test {
namespace {

TEST_F(WindowSession, HotKeysPauseTheRunChangeItsSpeedAndTakeWhatTheWindowShows) {
  start({"LAND1_SPEED=2000"}, dir.string());  // pictures go to the current folder
  ASSERT_TRUE(title_shows("LAND1 \u2014 asking answer 1 of 4")) << title();
  answer("5");
  ASSERT_TRUE(title_shows("LAND1 \u2014 asking answer 2 of 4")) << title();
  answer_all({"10", "5", "5"});
  ASSERT_TRUE(title_shows("LAND1 \u2014 2000 px/s")) << title();
  key("ctrl+F12");
  EXPECT_TRUE(title_shows("4000 px/s")) << title();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  key("alt+p");
  ASSERT_TRUE(title_shows("paused")) << title();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last frame is out
  const Rgb paused = grab();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(grab().bytes, paused.bytes) << "no pixel while paused";
  EXPECT_GT(lit_pixels(paused), 0);
  key("alt+p");
  EXPECT_TRUE(title_shows("4000 px/s")) << title();
  bool moved = false;
  for (int i = 0; i < 40 && !moved; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    moved = grab().bytes != paused.bytes;
  }
  EXPECT_TRUE(moved) << "the run goes on after the pause";
  for (int i = 0; i < 9; ++i) key("ctrl+F12");  // up to full speed: the run ends at once
  EXPECT_TRUE(title_shows("LAND1 \u2014 finished: Esc or q ends it")) << title();
  const Rgb done = settled_picture(30);
  key("ctrl+F5");
  EXPECT_TRUE(title_shows("land1-0001.png")) << title();
  // The X server keeps Ctrl+Alt+F5 for itself (a switch to a console): the other form.
  key("ctrl+shift+F5");
  EXPECT_TRUE(title_shows("recording")) << title();
  key("ctrl+shift+F5");
  EXPECT_TRUE(title_shows("land1-0001.gif")) << title();
  key("q");
  EXPECT_EQ(finish(10), 0) << "no hot key reached the program as a key";
  platform::Picture taken;
  std::string error;
  ASSERT_TRUE(platform::read_png(temp.file("land1-0001.png"), taken, error)) << error;
  EXPECT_EQ(mismatches(done, {{0, 0}, {640, 480}}, taken), 0);
  land1_test::GifAnimation gif;
  ASSERT_TRUE(land1_test::read_gif(temp.file("land1-0001.gif"), gif, error)) << error;
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_EQ(gif.frames.back().delay_cs, 300);
}

// A desktop's window manager draws the title from _NET_WM_NAME, or WM_NAME without it: both
// read as written, whatever the locale the program starts in (xprop decodes them in a UTF-8
// locale of its own).
TEST_F(WindowSession, TitleReadsAsWrittenUnderAWindowManagerInAnyLocale) {
  using land1_test::WindowManager;
  if (!WindowManager::installed(WindowManager::Kind::openbox))
    GTEST_SKIP() << "openbox is not installed";
  if (land1_test::shell_output("command -v xprop").empty()) GTEST_SKIP() << "no xprop";
  WindowManager manager(xvfb->display(), WindowManager::Kind::openbox);
  ASSERT_TRUE(manager.running()) << "openbox did not start";
  const std::string written = "\"LAND1 \u2014 asking answer 1 of 4\"";
  for (const std::string locale : {"", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}) {
    SCOPED_TRACE(locale.empty() ? "no locale set" : locale);
    program.reset();
    // The window of the run before may outlive its program for a moment: not that one.
    for (int i = 0; i < 100 && !land1_test::no_window("--name '^LAND1( |$)'"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    start(locale.empty() ? std::vector<std::string>{} : std::vector<std::string>{locale});
    ASSERT_TRUE(title_shows("asking answer 1 of 4"))
        << "window " << window << ": " << title() << "; stderr: " << program->err();
    const std::string xprop = "LC_ALL=C.UTF-8 xprop -id " + window + " ";
    EXPECT_EQ(land1_test::shell_output(xprop + "_NET_WM_NAME"),
              "_NET_WM_NAME(UTF8_STRING) = " + written);
    EXPECT_EQ(land1_test::shell_output(xprop + "WM_NAME"), "WM_NAME(UTF8_STRING) = " + written);
    // Managed: the window manager has put a frame around it.
    EXPECT_NE(land1_test::shell_output(xprop + "_NET_FRAME_EXTENTS").find("CARDINAL"),
              std::string::npos);
  }
}

// The first title too, before anything changes it (the answers typed for the run, so that
// the title stays the speed for a while): SDL makes the window anew for its renderer, and the
// name it gives that one is the bytes of the title read as Latin-1.
TEST_F(WindowSession, FirstTitleIsUtf8FromTheWindowsCreation) {
  if (land1_test::shell_output("command -v xprop").empty()) GTEST_SKIP() << "no xprop";
  start({"LAND1_ANSWERS=5 10 5 5", "LAND1_SPEED=2000"});
  const std::string xprop = "LC_ALL=C.UTF-8 xprop -id " + window + " ";
  const std::string written = "\"LAND1 \u2014 2000 px/s\"";
  EXPECT_EQ(land1_test::shell_output(xprop + "_NET_WM_NAME"),
            "_NET_WM_NAME(UTF8_STRING) = " + written);
  EXPECT_EQ(land1_test::shell_output(xprop + "WM_NAME"), "WM_NAME(UTF8_STRING) = " + written);
}

}  // namespace
}  // namespace land1_test

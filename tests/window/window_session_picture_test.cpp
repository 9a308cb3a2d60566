// What the window shows: the screen's picture at the window's size, kept in its aspect or
// in square pixels, full screen, and a zoom too large for the desktop made smaller.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/display/window/picture_geometry.h"
#include "platform/screenshot/screenshot.h"
#include "tests/window/process.h"
#include "tests/window/window_session.h"

namespace land1_test {
namespace {

TEST_F(WindowSession, WholeSessionTypedInTheWindowShowsWhatVideoMemoryHolds) {
  start({});
  answer_all({"5", "10", "5", "5"});
  // At the default speed the run takes seconds: a second in, the picture is still growing.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Rgb early = grab();
  const Rgb done = settled_picture(60);
  ASSERT_EQ(done.width, 640);
  ASSERT_EQ(done.height, 480);
  EXPECT_LT(lit_pixels(early), lit_pixels(done));
  EXPECT_GT(lit_pixels(early), 0);

  // Made wider and lower: the picture keeps its aspect, centred between black borders, each
  // screen pixel still one flat colour.
  land1_test::shell_output("xdotool windowmove " + window + " 0 0 windowsize " + window +
                           " 900 400");
  const Rgb resized = settled_picture(10);
  ASSERT_EQ(resized.width, 900);
  ASSERT_EQ(resized.height, 400);
  const platform::Rect rect = platform::window::picture_rect({320, 240}, {900, 400});

  key("q");
  EXPECT_EQ(finish(10), 0);
  EXPECT_EQ(program->err(), "");
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  EXPECT_EQ(mismatches(done, {{0, 0}, {640, 480}}, screen), 0);
  EXPECT_EQ(mismatches(resized, rect, screen), 0);
  EXPECT_EQ(lit_pixels(resized, 0, rect.origin.x), 0);
  EXPECT_EQ(lit_pixels(resized, rect.origin.x + rect.size.width), 0);
}

// Without a window manager nobody makes the window full screen: whatever it is, the picture
// is laid out for the window's real size, also after a second Alt+Enter.
TEST_F(WindowSession, FullScreenKeyWithoutAWindowManagerKeepsThePictureWhole) {
  start({"LAND1_SPEED=max"});
  answer_all({"1", "1", "1", "1"});
  const Rgb before = settled_picture(20);
  for (int toggle = 1; toggle <= 2; ++toggle) {
    SCOPED_TRACE("Alt+Enter " + std::to_string(toggle));
    key("alt+Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Rgb after = settled_picture(10);
    ASSERT_GT(after.width, 0);
    // The window covers the screen by itself, and the second key gives its place back.
    EXPECT_EQ(after.width, toggle == 1 ? 1024 : 640);
    EXPECT_EQ(after.height, toggle == 1 ? 768 : 480);
    const platform::Rect rect =
        platform::window::picture_rect({320, 240}, {after.width, after.height});
    // The screen as the program has it now: the settled picture before the key.
    ASSERT_EQ(before.width, 640);
    int bad = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const int wx = rect.origin.x + (2 * x + 1) * rect.size.width / 640;
        const int wy = rect.origin.y + (2 * y + 1) * rect.size.height / 400;
        const int bx = (2 * x + 1) * 640 / 640, by = (2 * y + 1) * 480 / 400;
        if (wx >= after.width || wy >= after.height) {
          ++bad;
          continue;
        }
        const uint8_t* got =
            &after.bytes[(std::size_t(wy) * std::size_t(after.width) + std::size_t(wx)) * 3];
        const uint8_t* want = &before.bytes[(std::size_t(by) * 640 + std::size_t(bx)) * 3];
        if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) ++bad;
      }
    EXPECT_EQ(bad, 0) << "window " << after.width << " x " << after.height;
  }
  key("Escape");
  EXPECT_EQ(finish(10), 0);
}

TEST_F(WindowSession, AScaleTooLargeForTheDesktopIsReducedWithOneLine) {
  start({"LAND1_SCALE=9"});  // 2880 x 2160 on a 1024 x 768 screen
  const Rgb picture = settled_picture(10);
  EXPECT_EQ(picture.width, 960);
  EXPECT_EQ(picture.height, 720);
  land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " close " + window);
  EXPECT_EQ(finish(5), 0);
  const std::string err = program->err();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("LAND1_SCALE=9"), std::string::npos) << err;
}

TEST_F(WindowSession, SquarePixelsAtWholeMultiplesOnly) {
  start({"LAND1_ASPECT=square", "LAND1_SPEED=max"});
  answer_all({"1", "1", "1", "1"});
  const Rgb whole = settled_picture(20);
  ASSERT_EQ(whole.width, 640);  // zoom 2 of 320 x 200
  ASSERT_EQ(whole.height, 400);
  land1_test::shell_output("xdotool windowmove " + window + " 0 0 windowsize " + window +
                           " 900 700");
  const Rgb resized = settled_picture(10);
  ASSERT_EQ(resized.width, 900);
  ASSERT_EQ(resized.height, 700);
  // Still zoom 2, centred: every screen pixel a 2 x 2 block, the same as before.
  int bad = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t* got = &resized.bytes[(std::size_t(y + 150) * 900 + std::size_t(x + 130)) * 3];
      const uint8_t* want = &whole.bytes[(std::size_t(y) * 640 + std::size_t(x)) * 3];
      bad += got[0] != want[0] || got[1] != want[1] || got[2] != want[2];
    }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(lit_pixels(resized, 0, 130), 0);
  key("Escape");
  EXPECT_EQ(finish(10), 0);
}

}  // namespace
}  // namespace land1_test

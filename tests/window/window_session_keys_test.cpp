// Keys typed in the window: a key or Ctrl+C that ends the run, typed text and its blinking
// cursor, the close button, and an idle wait for the last key.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/font/font8x8.h"
#include "platform/screenshot/screenshot.h"
#include "tests/window/process.h"
#include "tests/window/window_session.h"

namespace land1_test {
namespace {

TEST_F(WindowSession, KeyDuringALongRunEndsItAtOnce) {
  start({});
  answer_all({"50", "10", "50", "5"});
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  key("x");
  // The run itself would take minutes at this speed.
  EXPECT_EQ(finish(5), 0);
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  // The run had begun: the screen was cleared and samples drawn.
  int drawn = 0;
  for (uint8_t v : screen.pixels) drawn += v != 0;
  EXPECT_GT(drawn, 0);
}

TEST_F(WindowSession, CloseButtonEndsTheProgramDuringTheDialogue) {
  start({});
  // Typed on an Italian keyboard: the accented letters echo as their code page glyphs.
  // (The layout has them all, so xdotool presses real keys and remaps nothing.)
  land1_test::shell_output("setxkbmap it");
  type("àèéìòù");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " close " + window);
  EXPECT_EQ(finish(5), 0);
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  const uint8_t expected[] = {133, 138, 130, 141, 149, 151};
  const int first = int(std::string("Numero di magneti (5): ").size());
  for (int i = 0; i < 6; ++i)
    for (int row = 0; row < 8; ++row)
      for (int bit = 0; bit < 8; ++bit) {
        const bool ink = platform::font8x8[expected[i]][std::size_t(row)] & (0x80 >> bit);
        const uint8_t v = screen.pixels[std::size_t(row * screen.width + (first + i) * 8 + bit)];
        ASSERT_EQ(v != 0, ink) << "character " << i << " row " << row << " bit " << bit;
      }
}

TEST_F(WindowSession, CtrlCAndCtrlBreakEndTheProgramWithStatus130) {
  struct Case {
    const char* keys;
    bool during_run;
  } cases[] = {{"ctrl+c", false}, {"ctrl+Pause", false}, {"ctrl+c", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.during_run ? " during the run" : " at the dialogue"));
    start({});
    if (c.during_run) {
      answer_all({"50", "10", "50", "5"});
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    } else {
      type("12");
    }
    key(c.keys);
    EXPECT_EQ(finish(5), 130);
    EXPECT_EQ(program->err(), "");
  }
}

TEST_F(WindowSession, TheLineEditorsCursorBlinksOverThePictureNeverInVideoMemory) {
  start({});
  type("12");
  // The cursor's cell follows "Numero di magneti (5): 12": column 25 of row 0, its bottom two
  // pixel rows; at zoom 2 (640 x 480) window columns 400-415, rows about 14-19.
  int shown = 0, dark = 0;
  for (int i = 0; i < 16; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(70));
    const Rgb now = grab();
    ASSERT_EQ(now.width, 640);
    int lit = 0;
    for (int y = 16; y <= 18; ++y)
      for (int x = 401; x <= 414; ++x) {
        const uint8_t* p = &now.bytes[std::size_t(y * 640 + x) * 3];
        lit += p[0] || p[1] || p[2];
      }
    (lit == 3 * 14 ? shown : dark) += 1;
    EXPECT_TRUE(lit == 0 || lit == 3 * 14) << lit;
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(dark, 0);
  land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " close " + window);
  EXPECT_EQ(finish(5), 0);
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  for (int y = 6; y < 8; ++y)
    for (int x = 200; x < 208; ++x) EXPECT_EQ(screen.pixels[std::size_t(y * 320 + x)], 0);
}

TEST_F(WindowSession, WaitingAtTheExitLoopCostsAlmostNoProcessorTime) {
  start({"LAND1_SPEED=max"});
  answer_all({"1", "1", "1", "1"});
  settled_picture(20);
  const long before = program->cpu_ticks();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const long used = program->cpu_ticks() - before;
  // Under 2 % of one core over two seconds.
  EXPECT_LT(double(used) / double(::sysconf(_SC_CLK_TCK)), 0.02 * 2.0) << used << " ticks";
  key("Escape");
  EXPECT_EQ(finish(10), 0);
}

}  // namespace
}  // namespace land1_test

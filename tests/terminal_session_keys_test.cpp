// The keys a user presses in the terminal: answers, a key that ends the run, the hot keys
// (pause, speed, screenshot, recording, title) and the mouse once a program asks for it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/gif_reader.h"
#include "tests/support/golden.h"
#include "tests/terminal_session.h"

namespace land1_test {
namespace {

namespace fs = std::filesystem;

TEST_F(TerminalSession, AnswersFromAPipeKeysFromTheTerminal) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  pane.type_line("cd " + std::string(LAND1_SOURCE_DIR) +
                 " && printf '5 10 5 5\\n' | env LAND1_VIDEO=terminal LAND1_CLOCK=1000 "
                 "LAND1_SPEED=max LAND1_SCREENSHOT=" +
                 shot + " " + LAND1_PROGRAM + "; echo status=$?");
  wait_for_landscape(pane, 40);
  wait_until_still(pane);
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0);
  pane.expect_restored();
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"));
}

TEST_F(TerminalSession, KeyDuringTheRunEndsIt) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  pane.type_line(program_line(""));  // the default speed: the run takes seconds
  wait_for_dialogue(pane);
  answer(pane);
  wait_for_landscape(pane, 40);
  pane.keys({"-l", "x"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; }, 10)) << pane.text();
  EXPECT_EQ(pane.status(), 0);
  pane.expect_restored();
  platform::Picture early, full;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, early, error)) << error;
  ASSERT_TRUE(platform::read_png(std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png",
                                 full, error));
  EXPECT_NE(early.pixels, full.pixels) << "the run was cut short";
}

#ifdef LAND1_PLOT
TEST_F(TerminalSession, MouseReportsOnlyOnceTheProgramResetsTheMouse) {
  Pane pane(dir, 80, 24, "truecolor");
  ASSERT_TRUE(pane.started());
  std::string line = program_line("LAND1_SPEED=2000");
  line.replace(line.find(LAND1_PROGRAM), std::string(LAND1_PROGRAM).size(), LAND1_PLOT);
  pane.type_line(line);
  // The plot example resets the mouse driver before it draws.
  ASSERT_TRUE(eventually([&] {
    return pane.format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}") == "111";
  })) << pane.text();
  pane.keys({"-l", "q"});  // a key while plotting ends it at once
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0);
  pane.expect_restored();
}
#endif

TEST_F(TerminalSession, HotKeysPauseTheRunChangeItsSpeedTakeAScreenshotAndSetTheTitle) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  const std::string before = pane.format("#{pane_title}");
  // From the temp folder, where the hot key's picture goes.
  pane.type_line(program_line("LAND1_SPEED=2000", dir.string()));
  wait_for_dialogue(pane);
  EXPECT_TRUE(eventually(
      [&] { return pane.format("#{pane_title}") == "LAND1 \u2014 asking answer 1 of 4"; }, 10))
      << pane.format("#{pane_title}");
  answer(pane);
  wait_for_landscape(pane, 40);
  EXPECT_TRUE(
      eventually([&] { return pane.format("#{pane_title}") == "LAND1 \u2014 2000 px/s"; }, 10))
      << pane.format("#{pane_title}");
  pane.keys({"C-F12"});
  EXPECT_TRUE(
      eventually([&] { return pane.format("#{pane_title}") == "LAND1 \u2014 4000 px/s"; }, 10))
      << pane.format("#{pane_title}");
  pane.keys({"M-p"});
  ASSERT_TRUE(eventually([&] { return pane.format("#{pane_title}") == "LAND1 \u2014 paused"; }, 10))
      << pane.format("#{pane_title}");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last frame is out
  const std::string paused = pane.colored();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(pane.colored(), paused) << "no pixel while paused";
  pane.keys({"M-p"});
  EXPECT_TRUE(eventually([&] { return pane.colored() != paused; }, 5)) << "the run goes on";
  for (int i = 0; i < 9; ++i) pane.keys({"C-F12"});  // up to full speed: the run ends at once
  EXPECT_TRUE(eventually(
      [&] { return pane.format("#{pane_title}") == "LAND1 \u2014 finished: Esc or q ends it"; },
      10))
      << pane.format("#{pane_title}");
  pane.keys({"C-F5"});
  EXPECT_TRUE(eventually([&] { return fs::exists(dir / "land1-0001.png"); }, 10));
  EXPECT_NE(pane.format("#{pane_title}").find("land1-0001.png"), std::string::npos);
  pane.keys({"C-M-F5"});
  EXPECT_TRUE(eventually(
      [&] { return pane.format("#{pane_title}").find("recording") != std::string::npos; }, 10))
      << pane.format("#{pane_title}");
  pane.keys({"C-M-F5"});
  EXPECT_TRUE(eventually([&] { return fs::exists(dir / "land1-0001.gif"); }, 10));
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0) << "no hot key reached the program as a key";
  pane.expect_restored();
  EXPECT_EQ(pane.format("#{pane_title}"), before) << "the old title is back";
  platform::Picture taken, end;
  std::string error;
  ASSERT_TRUE(platform::read_png((dir / "land1-0001.png").string(), taken, error)) << error;
  ASSERT_TRUE(platform::read_png(shot, end, error)) << error;
  EXPECT_EQ(taken.pixels, end.pixels) << "what the screen showed";
  EXPECT_EQ(taken.palette, end.palette);
  land1_test::GifAnimation gif;
  ASSERT_TRUE(land1_test::read_gif((dir / "land1-0001.gif").string(), gif, error)) << error;
  ASSERT_FALSE(gif.frames.empty());
  std::vector<uint8_t> rgb;  // a recording is 4:3 by default
  const platform::Picture big = platform::scaled_picture(end, 2);
  for (uint8_t v : big.pixels)
    for (int c = 0; c < 3; ++c) rgb.push_back(big.palette[std::size_t(3 * v + c)]);
  EXPECT_EQ(gif.frames.back().rgb, rgb);
}

}  // namespace
}  // namespace land1_test

// The program asking a terminal what it draws, over a pseudo-terminal whose other end answers
// like kitty, like xterm with sixel, with the device attributes only, or not at all: the right
// way of drawing each time, the first picture within the probe's time, no reply taken as
// typed text, and keys typed while the answers were awaited kept in order.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/terminal/pixel_layout.h"
#include "platform/display/terminal/terminal_probe.h"
#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/golden.h"
#include "tests/support/pixel_terminal.h"
#include "tests/support/pty_terminal.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_answers.h"

namespace {

using namespace std::chrono_literals;
using land1_test::PtyTerminal;

// xterm's answers with the sizes its window operations (off by default) would give.
const std::string kKitty = land1_test::kKittyAnswers;
const std::string kXtermSixel = "\x1b[6;20;10t\x1b[4;1000;1600t" + land1_test::kXtermSixelAnswers;
const std::string kAttributesOnly = land1_test::kAttributesOnlyAnswers;

// What the first picture starts with in each way of drawing.
const std::string kKittyImage = "\x1b_Ga=T";
const std::string kSixelPicture = "\x1bP0;1q\"";
const std::string kHalfBlock = "\xE2\x96\x80";

struct Terminal {
  const char* name;
  std::string answers;  // sent once the queries came; empty: none
  std::string first_picture;
};

class TerminalProbeSession : public ::testing::TestWithParam<Terminal> {};

TEST_P(TerminalProbeSession, RightPictureInTimeKeysKept) {
  const Terminal& t = GetParam();
  land1_test::TempDir temp("land1_probe_");
  const std::string shot = temp.file("shot.png");
  PtyTerminal pty(LAND1_PROGRAM, LAND1_SOURCE_DIR, 160, 50, 1600, 1000,
                  {"TERM=xterm-256color", "COLORTERM=truecolor", "LAND1_VIDEO=terminal",
                   "LAND1_CLOCK=1000", "LAND1_SPEED=max", "LAND1_SCREENSHOT=" + shot});
  ASSERT_TRUE(pty.started());
  const std::string query = "\x1b[c";
  ASSERT_TRUE(pty.read_until([&](const std::string& o) { return o.find(query) != o.npos; }, 20s))
      << pty.output();
  const auto asked = pty.first_seen(query);
  // Typed before the terminal answers: kept, and in front of what is typed later.
  pty.type("5\r");
  if (!t.answers.empty()) {
    std::this_thread::sleep_for(30ms);
    pty.type(t.answers);
  }
  ASSERT_TRUE(
      pty.read_until([&](const std::string& o) { return o.find(t.first_picture) != o.npos; }, 10s))
      << t.name;
  const auto shown = pty.first_seen(t.first_picture);
  // Each way of drawing loads its library's module only: cells none.
  std::ifstream maps("/proc/" + std::to_string(pty.pid()) + "/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)),
                           std::istreambuf_iterator<char>());
  EXPECT_EQ(mapped.find("/sixel.so") != std::string::npos, t.first_picture == kSixelPicture)
      << t.name;
  EXPECT_EQ(mapped.find("libsixel") != std::string::npos, t.first_picture == kSixelPicture)
      << t.name;
  EXPECT_EQ(mapped.find("/deflate.so") != std::string::npos, t.first_picture == kKittyImage)
      << t.name;
  EXPECT_LE(shown - asked, std::chrono::milliseconds(platform::terminal::kProbeTimeoutMs + 100))
      << t.name;
  for (const std::string& other : {kKittyImage, kSixelPicture, kHalfBlock})
    if (other != t.first_picture) {
      EXPECT_EQ(pty.output().find(other), std::string::npos) << t.name << ": drawn two ways";
    }
  // Answers long after the probe gave up are dropped, never typed.
  if (t.answers.empty()) {
    std::this_thread::sleep_for(100ms);
    pty.type(kKitty + kXtermSixel);
  }
  pty.type("10\r5\r5\r");
  // The run is over when nothing is drawn for a while.
  EXPECT_TRUE(pty.read_until_quiet(1s, 60s)) << t.name;
  pty.type("q");
  EXPECT_EQ(pty.wait(10s), 0) << t.name;
  // Any reply taken as a key would have changed the answers, and with them the picture.
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"))
      << t.name;
  if (t.first_picture == kHalfBlock) return;
  // What the terminal was given to show, decoded, is the screen at the end.
  std::string drawn = pty.output();
  const std::size_t deleted = drawn.find("\x1b_Ga=d,d=I");
  if (t.first_picture == kKittyImage) {
    EXPECT_NE(deleted, std::string::npos) << "the image deleted at the end";
  }
  land1_test::PixelTerminal terminal(160, 50, 10, 20);
  // Up to the way back to the normal screen, which clears it first.
  terminal.feed(drawn.substr(0, std::min(deleted, drawn.rfind("\x1b[H\x1b[2J"))));
  EXPECT_EQ(terminal.error(), "");
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  std::string where;
  if (t.first_picture == kKittyImage) {
    // The screen's own pixels, shown on 128 x 48 cells of 10 x 20: 4 x its 4:3 size.
    EXPECT_EQ(land1_test::kitty_mismatches(terminal, screen, where), 0) << where;
    EXPECT_EQ(terminal.kitty_cols(), 128);
    EXPECT_EQ(terminal.kitty_rows(), 48);
    return;
  }
  const auto l = platform::terminal::fit_pixels(160, 50, {10, 20}, {320, 200});
  EXPECT_EQ(l.scale, 4);
  EXPECT_EQ(land1_test::mismatching_pixels(terminal, l.col0 * 10, l.row0 * 20,
                                           platform::scaled_picture(screen, l.scale), 3, where),
            0)
      << t.name << ": " << where;
}

// A mode asked for by name is used even when the terminal does not answer.
TEST(TerminalProbeChosen, NamedModeDrawsWithoutAnAnswer) {
  for (const auto& [mode, picture] :
       {std::pair{"sixel", kSixelPicture}, std::pair{"kitty", kKittyImage}}) {
    PtyTerminal pty(
        LAND1_PROGRAM, LAND1_SOURCE_DIR, 160, 50, 1600, 1000,
        {"TERM=xterm-256color", "LAND1_VIDEO=terminal", std::string("LAND1_TERMINAL=") + mode});
    ASSERT_TRUE(pty.started());
    EXPECT_TRUE(
        // A copy: Clang 14 cannot capture a structured binding.
        pty.read_until([shown = picture](const std::string& o) { return o.find(shown) != o.npos; },
                       10s))
        << mode;
    pty.type("\x03");
    EXPECT_EQ(pty.wait(10s), 130) << mode;
  }
}

// A resize asks the cell size again and lays the picture out anew, at the new size.
TEST(TerminalProbeResize, AsksAgainAndDrawsAtTheNewSize) {
  PtyTerminal pty(LAND1_PROGRAM, LAND1_SOURCE_DIR, 160, 50, 1600, 1000,
                  {"TERM=xterm-256color", "COLORTERM=truecolor", "LAND1_VIDEO=terminal"});
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(
      pty.read_until([&](const std::string& o) { return o.find("\x1b[c") != o.npos; }, 20s));
  pty.type(kKitty);
  const std::string first = "a=T,f=24,o=z,i=19521,p=1,C=1,s=320,v=200,c=128,r=48";
  ASSERT_TRUE(pty.read_until([&](const std::string& o) { return o.find(first) != o.npos; }, 10s));
  const std::size_t before = pty.output().size();
  pty.resize(100, 31, 1000, 620);
  const std::string again = "\x1b[16t\x1b[14t\x1b[c";
  ASSERT_TRUE(
      pty.read_until([&](const std::string& o) { return o.find(again, before) != o.npos; }, 10s))
      << "the sizes asked again";
  pty.type("\x1b[6;20;10t\x1b[4;620;1000t\x1b[?62;c");
  const std::string second = "a=T,f=24,o=z,i=19521,p=1,C=1,s=320,v=200,c=64,r=24";
  EXPECT_TRUE(
      pty.read_until([&](const std::string& o) { return o.find(second, before) != o.npos; }, 10s));
  pty.type("\x03");  // Ctrl+C
  EXPECT_EQ(pty.wait(10s), 130);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalProbeSession,
                         ::testing::Values(Terminal{"kitty", kKitty, kKittyImage},
                                           Terminal{"xterm_sixel", kXtermSixel, kSixelPicture},
                                           Terminal{"attributes_only", kAttributesOnly, kHalfBlock},
                                           Terminal{"silent", "", kHalfBlock}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

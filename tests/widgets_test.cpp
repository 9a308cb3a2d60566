// The drawn widgets on the headless screen, pixel by pixel, and the beep.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graph/graph.h"
#include "platform/font/font8x8.h"
#include "platform/graphics/graphics_library.h"
#include "platform/graphics/graphics_queries.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"

namespace {

using platform::test_access::pixel;

// The region (x0..x1, y0..y1) as text, one character per pixel through `legend` (pairs of
// character and colour), '?' for a colour not in it.
std::string region(int x0, int y0, int x1, int y1, const std::string& legend) {
  // Rows end in a newline, so a mismatch prints as a picture. The legend is read by its length and
  // not as a C string, because colour 0 is a zero byte inside it; callers must therefore give the
  // length explicitly.
  std::string s;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      char c = '?';
      for (std::size_t i = 0; i + 1 < legend.size(); i += 2)
        if (uint8_t(legend[i + 1]) == pixel(x, y)) c = legend[i];
      s += c;
    }
    s += '\n';
  }
  return s;
}

// How many pixels of the screen outside (x0..x1, y0..y1) are not colour 0.
int drawn_outside(int x0, int y0, int x1, int y1) {
  // The bounds are inclusive. An inverted range such as (0, 0, -1, -1) contains no pixel, so the
  // whole screen is counted.
  int n = 0;
  for (int y = 0; y <= platform::max_y(); ++y)
    for (int x = 0; x <= platform::max_x(); ++x)
      if ((x < x0 || x > x1 || y < y0 || y > y1) && pixel(x, y) != 0) ++n;
  return n;
}

// The widgets change the library's current colour and fill and do not restore them; this pins the
// values they leave behind.
void expect_state(int color, int fill) {
  platform::FillSettings f;
  platform::get_fill_settings(&f);
  EXPECT_EQ(platform::getcolor(), color);
  EXPECT_EQ(f.pattern, platform::kSolidFill);
  EXPECT_EQ(f.color, fill);
}

TEST(Barra, BlackInsideThreeFramesRingByRing) {
  platform::test_access::start_machine(0);
  // Colour 99 is neither a frame colour nor the black inside, so a pixel drawn beyond the
  // rectangle, or one left undrawn within it, shows up.
  for (int y = 5; y <= 25; ++y)
    for (int x = 5; x <= 25; ++x) platform::test_access::set_pixel(x, y, 99);
  barra(10, 10, 20, 20);
  const int ring_color[] = {10, 15, 20};
  for (int y = 5; y <= 25; ++y)
    for (int x = 5; x <= 25; ++x) {
      // Distance to the nearest edge, negative outside. At (12, 15) it is 2, the innermost frame,
      // colour 20; at (13, 15) it is 3, the black inside; at (9, 15) it is -1, still 99.
      const int inset = std::min(std::min(x - 10, 20 - x), std::min(y - 10, 20 - y));
      const int want = inset < 0 ? 99 : inset < 3 ? ring_color[inset] : 0;
      ASSERT_EQ(pixel(x, y), want) << x << "," << y;
    }
  expect_state(20, 0);
}

// '.' 0, F frame 60, L 21 and l 19 light edges, d 11 and D 13 dark edges, '-' face 16.
const std::string kButtonLegend = std::string(
    ".\0F<L\x15l\x13"
    "d\x0b"
    "D\x0d-\x10",
    14);

TEST(Tasto, StandardHeightButtonWithItsCornersAndNoTitle) {
  platform::test_access::start_machine(0);
  // A bottom of 0 asks for the standard height: with the top at 2, the last frame row is 16.
  tasto(2, 2, 11, 0, "");
  EXPECT_EQ(region(0, 0, 13, 18, kButtonLegend),
            "..............\n"
            "..............\n"
            "..FFFFFFFFFF..\n"
            "..FLLLLLLLLF..\n"
            "..FLlllllldF..\n"
            "..FLl----DdF..\n"
            "..FLl----DdF..\n"
            "..FLl----DdF..\n"
            "..FLl----DdF..\n"
            "..FLl----DdF..\n"
            "..FLl----DdF..\n"
            "..FLl----DdF..\n"
            "..FLl----DdF..\n"
            "..FLl----DdF..\n"
            "..FLlDDDDDdF..\n"
            "..FLdddddddF..\n"
            "..FFFFFFFFFF..\n"
            "..............\n"
            "..............\n");
  // Where dark and light edges meet, the light ones were drawn last.
  EXPECT_EQ(pixel(10, 3), 21);
  EXPECT_EQ(pixel(3, 15), 21);
  EXPECT_EQ(pixel(9, 4), 19);
  EXPECT_EQ(pixel(4, 14), 19);
  // The picture above shows only the button's surroundings; this covers the rest of the screen.
  EXPECT_EQ(drawn_outside(2, 2, 11, 16), 0);
  expect_state(60, 16);
}

TEST(Tasto, TitleStartsAtFourFourAndRunsPastTheEdge) {
  platform::test_access::start_machine(2);
  // Ten characters of 8 pixels starting at x = 104 reach x = 183, well past the right edge at 140.
  const char* title = "Ok, avanti";
  tasto(100, 50, 140, 70, title);
  EXPECT_EQ(pixel(100, 70), 60) << "an explicit bottom is kept";
  // The frame and two edge lines take three pixels on each side, so this is the lowest left pixel
  // of the face.
  EXPECT_EQ(pixel(103, 67), 16);
  for (std::size_t i = 0; i < std::strlen(title); ++i) {
    const platform::Glyph& g = platform::font8x8[uint8_t(title[i])];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const int x = 104 + 8 * int(i) + col, y = 54 + row;
        // Bit 7 of a glyph row is its leftmost pixel. Set bits must be drawn even beyond the
        // button, while clear bits there must leave the screen at 0: the title has no background
        // of its own. Clear bits inside the button are not checked.
        if ((g[std::size_t(row)] >> (7 - col)) & 1) {
          ASSERT_EQ(pixel(x, y), 60) << title[i] << " " << x << "," << y;
        } else if (x > 140) {
          ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
        }
      }
  }
  expect_state(60, 16);
}

TEST(Sibrot, StandardPointPutsTheBadgeInTheLowerRightCorner) {
  platform::test_access::start_machine(2);
  // Passing (0, 0) selects the standard corner position rather than the point itself.
  sibrot(0, 0);
  // '#' 8, 'o' 7, '.' 0: the disc centred (623, 467), columns 611-635, rows 455-479.
  EXPECT_EQ(region(609, 453, 639, 479, std::string("#\x08o\x07.\0", 6)),
            "...............................\n"
            "...............................\n"
            "...........#######.............\n"
            ".........##ooooooo##...........\n"
            ".......##oo.......oo##.........\n"
            "......#oo...........oo#........\n"
            ".....#oo.............oo#.......\n"
            "....#oo...............oo#......\n"
            "....#o.................o#......\n"
            "...#o.........#......#..o#.....\n"
            "...#o........##.....##..o#.....\n"
            "..#o........#o#....#o#...o#....\n"
            "..#o.......#oo#...#oo#...o#....\n"
            "..#o......##oo#..##oo#...o#....\n"
            "..#o.....#.#oo#.#.#oo#...o#....\n"
            "..#o....#..#oo##..#oo#...o#....\n"
            "..#o...#...#oo#...#oo#...o#....\n"
            "..#o..#....#o#....#oo#...o#....\n"
            "...#o#.....##.....#oo#..o#.....\n"
            "...##......#......####..o#.....\n"
            "....#o.................o#......\n"
            "....#oo...............oo#......\n"
            ".....#oo.............oo#.......\n"
            "......#oo...........oo#........\n"
            ".......##oo.......oo##.........\n"
            ".........##ooooooo##...........\n"
            "...........#######.............\n");
  EXPECT_EQ(drawn_outside(611, 455, 635, 479), 0);
  expect_state(8, 7);
}

TEST(Sibrot, OffScreenBadgeWritesNothing) {
  platform::test_access::start_machine(2);
  // Centred at (-17, 22): every pixel lies left of the screen. Nothing may wrap into the
  // row above or land outside video memory.
  sibrot(0, 5);
  // The range is empty on purpose, so this checks every pixel on the screen.
  EXPECT_EQ(drawn_outside(0, 0, -1, -1), 0);
  expect_state(8, 7);
  // In the small mode the same badge must not run into the bytes past the screen either.
  platform::test_access::start_machine(0);
  // The machine is started again first, so the scan below sees only what this call writes. It goes
  // through all of video memory, including bytes that pixel() checks on the screen could not show.
  sibrot(0, 5);
  for (std::size_t i = 0; i < platform::kVideoMemoryBytes; ++i)
    ASSERT_EQ(platform::machine.video_bytes()[i], 0) << i;
}

TEST(LungString, CountsUpToTheTerminator) {
  EXPECT_EQ(lung_string(""), 0);
  EXPECT_EQ(lung_string("magnete"), 7);
  EXPECT_EQ(lung_string("a\0b"), 1);
  const std::string long_one(70000, 'x');
  // The length is returned in 16 bits, so 70000 wraps to 4464.
  EXPECT_EQ(lung_string(long_one.c_str()), int16_t(70000 - 65536));
}

TEST(Beep, ThousandHertzForAHundredMillisecondsThenSilence) {
  platform::test_access::start_machine(0);
  beep();
  // Taken before the log is read, so the last check proves that the silence was logged before
  // beep() returned: the call waits for the tone to end.
  const auto returned = std::chrono::steady_clock::now();
  const auto& log = platform::test_access::speaker_log();
  // Guards the indexing below: one entry for the tone and one, with 0 Hz, for switching it off.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].hz, 1000u);
  EXPECT_EQ(log[1].hz, 0u);
  // Only a lower limit, since a busy computer can stretch the wait.
  EXPECT_GE(log[1].at - log[0].at, std::chrono::milliseconds(100));
  EXPECT_LE(log[1].at, returned);
}

}  // namespace

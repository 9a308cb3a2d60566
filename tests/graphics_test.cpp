#include <gtest/gtest.h>

#include "platform/font/font8x8.h"
#include "platform/graphics/drawing.h"
#include "platform/graphics/graphics_library.h"
#include "platform/graphics/graphics_queries.h"
#include "platform/machine/vga_default_palette.h"
#include "platform/test_access/test_access.h"

namespace {

using namespace platform;
using platform::test_access::pixel;

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { platform::test_access::start_machine(0); }

  // The region (x0..x1, y0..y1) as text, '.' for colour 0 and '#' for `ink`, '?' otherwise.
  static std::string region(int x0, int y0, int x1, int y1, int ink) {
    std::string s;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) s += pixel(x, y) == 0 ? '.' : pixel(x, y) == ink ? '#' : '?';
      s += '\n';
    }
    return s;
  }
};

TEST_F(Graphics, StartsInMode0WithTheDefaultPaletteAndState) {
  EXPECT_EQ(max_x(), 319);
  EXPECT_EQ(max_y(), 199);
  Viewport vp;
  get_viewport(&vp);
  EXPECT_EQ(vp.left, 0);
  EXPECT_EQ(vp.right, 319);
  EXPECT_EQ(vp.bottom, 199);
  EXPECT_EQ(vp.clip, 1);
  const auto vga = vga_default_palette();
  EXPECT_EQ(machine.dac[1][2], 42);   // blue
  EXPECT_EQ(machine.dac[6][1], 21);   // brown
  EXPECT_EQ(machine.dac[15][0], 63);  // white
  EXPECT_EQ(machine.dac[31][0], 63);  // last grey
  EXPECT_EQ(vga[32], (std::array<uint8_t, 3>{0, 0, 63}));
  EXPECT_EQ(vga[40], (std::array<uint8_t, 3>{63, 0, 0}));
  EXPECT_EQ(vga[56], (std::array<uint8_t, 3>{31, 31, 63}));
  EXPECT_EQ(vga[104], (std::array<uint8_t, 3>{0, 0, 28}));
  EXPECT_EQ(vga[247], (std::array<uint8_t, 3>{11, 12, 16}));
  EXPECT_EQ(vga[248], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(Graphics, Mode2Is640By480) {
  platform::test_access::start_machine(2);
  EXPECT_EQ(max_x(), 639);
  EXPECT_EQ(max_y(), 479);
  putpixel(639, 479, 7);
  EXPECT_EQ(pixel(639, 479), 7);
}

TEST_F(Graphics, ViewportRefusalsKeepTheOldOne) {
  setviewport(10, 20, 30, 40, 1);
  const int refused[][4] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {20, 0, 10, 10}, {0, 20, 10, 10},
                            {0, 0, 320, 10}, {0, 0, 10, 200}, {0, 0, 639, 479}};
  for (auto& r : refused) {
    setviewport(r[0], r[1], r[2], r[3], 1);
    Viewport vp;
    get_viewport(&vp);
    EXPECT_EQ(vp.left, 10);
    EXPECT_EQ(vp.bottom, 40);
    EXPECT_EQ(graphics_result(), kGraphicsError);
  }
  EXPECT_EQ(graphics_result(), kGraphicsOk) << "reading the result resets it";
}

TEST_F(Graphics, DrawingIsRelativeToTheViewportAndClipped) {
  setviewport(10, 10, 14, 12, 1);
  putpixel(0, 0, 300);  // low 8 bits: 44
  putpixel(5, 0, 9);    // right of the viewport
  putpixel(-1, 0, 9);
  EXPECT_EQ(pixel(10, 10), 44);
  EXPECT_EQ(pixel(15, 10), 0);
  EXPECT_EQ(pixel(9, 10), 0);
  EXPECT_EQ(get_pixel(0, 0), 44u);
  setcolor(1);
  line(-5, 1, 20, 1);
  EXPECT_EQ(region(8, 9, 16, 13, 1),
            ".........\n"
            "..?......\n"
            "..#####..\n"
            ".........\n"
            ".........\n");
  setviewport(10, 10, 14, 12, 0);  // no clipping: only the screen bounds
  putpixel(20, 0, 2);
  EXPECT_EQ(pixel(30, 10), 2);
  putpixel(-20, -20, 2);  // off the screen: nothing, no write outside video memory
}

TEST_F(Graphics, LineDrawsBothEndsInTheCurrentColor) {
  setcolor(3);
  line(1, 1, 6, 3);
  EXPECT_EQ(region(0, 0, 7, 4, 3),
            "........\n"
            ".##.....\n"
            "...##...\n"
            ".....##.\n"
            "........\n");
  line(3, 6, 3, 6);
  EXPECT_EQ(pixel(3, 6), 3);
}

TEST_F(Graphics, RectangleAndBarCorners) {
  setcolor(5);
  rectangle(1, 1, 4, 3);
  setfillstyle(kSolidFill, 6);
  bar(7, 1, 9, 2);
  bar(13, 3, 11, 1);  // corners given the other way round
  EXPECT_EQ(region(0, 0, 14, 4, 5),
            "...............\n"
            ".####..???.???.\n"
            ".#..#..???.???.\n"
            ".####......???.\n"
            "...............\n");
  EXPECT_EQ(pixel(7, 1), 6) << "bar has no outline";
  setfillstyle(kEmptyFill, 6);
  bar(7, 1, 9, 2);
  EXPECT_EQ(pixel(8, 2), 0) << "the empty pattern fills with colour 0";
}

TEST_F(Graphics, ClearViewportFillsWithColor0AndHomesThePosition) {
  setfillstyle(kSolidFill, 4);
  bar(0, 0, 319, 199);
  setviewport(2, 2, 5, 5, 1);
  move_to(3, 3);
  clearviewport();
  EXPECT_EQ(pixel(2, 2), 0);
  EXPECT_EQ(pixel(5, 5), 0);
  EXPECT_EQ(pixel(6, 5), 4);
  EXPECT_EQ(pixel(1, 2), 4);
  EXPECT_EQ(current_x(), 0);
  FillSettings f;
  get_fill_settings(&f);
  EXPECT_EQ(f.color, 4) << "fill settings kept";
}

TEST_F(Graphics, PiesliceIsAFullDiscOfTheRadius) {
  setcolor(1);
  setfillstyle(kSolidFill, 2);
  pieslice(20, 20, 0, 360, 3);
  EXPECT_EQ(region(16, 16, 24, 24, 1),
            ".........\n"
            "...###...\n"
            "..#???#..\n"
            ".#?????#.\n"
            ".#?????#.\n"
            ".#?????#.\n"
            "..#???#..\n"
            "...###...\n"
            ".........\n");
  EXPECT_EQ(pixel(20, 20), 2);
  platform::test_access::start_machine(2);
  pieslice(623, 467, 0, 360, 12);
  int left = 640, right = 0, top = 480, bottom = 0;
  for (int y = 440; y < 480; ++y)
    for (int x = 600; x < 640; ++x)
      if (pixel(x, y))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
        bottom = std::max(bottom, y);
  EXPECT_EQ(left, 611);
  EXPECT_EQ(right, 635);
  EXPECT_EQ(top, 455);
  EXPECT_EQ(bottom, 479);
}

TEST_F(Graphics, FloodfillStopsAtTheBorderColor) {
  setcolor(8);
  rectangle(2, 2, 8, 6);
  platform::test_access::set_pixel(5, 4, 3);  // another colour inside is filled over
  setfillstyle(kSolidFill, 7);
  floodfill(4, 4, 8);
  EXPECT_EQ(region(1, 1, 9, 7, 7),
            ".........\n"
            ".???????.\n"
            ".?#####?.\n"
            ".?#####?.\n"
            ".?#####?.\n"
            ".???????.\n"
            ".........\n");
  floodfill(2, 2, 8);  // on the border itself: nothing
  EXPECT_EQ(pixel(2, 2), 8);
  setfillstyle(kSolidFill, 0);
  setviewport(0, 0, 20, 20, 1);
  floodfill(15, 15, 8);  // outside the frame: up to the viewport's edge, no further
  EXPECT_EQ(pixel(20, 20), 0);
  EXPECT_EQ(pixel(4, 4), 7);
}

TEST_F(Graphics, OuttextxyPlacesGlyphsFromTheTopLeftCorner) {
  setcolor(9);
  outtextxy(3, 5, "AB");
  for (int glyph = 0; glyph < 2; ++glyph)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const bool ink = (font8x8['A' + glyph][std::size_t(row)] >> (7 - col)) & 1;
        EXPECT_EQ(pixel(3 + 8 * glyph + col, 5 + row), ink ? 9 : 0)
            << glyph << " " << row << " " << col;
      }
  EXPECT_EQ(text_width("AB"), 16);
}

TEST_F(Graphics, SetrgbpaletteKeepsTheLow6Bits) {
  setrgbpalette(300, 64 + 5, 63, 255);
  EXPECT_EQ(machine.dac[44][0], 5);
  EXPECT_EQ(machine.dac[44][1], 63);
  EXPECT_EQ(machine.dac[44][2], 63);
}

// Both ways video memory is cleared (the pages inside it go back to the system, the ends are
// written): every byte reads 0 afterwards, the first and last and those at page boundaries too.
TEST_F(Graphics, ModeSetAndRebootClearEveryByteOfVideoMemory) {
  for (const char* way : {"mode set", "reboot"}) {
    uint8_t* const bytes = machine.video_bytes();
    for (std::size_t i = 0; i < kVideoMemoryBytes; ++i) bytes[i] = uint8_t(i % 251 + 1);
    if (std::string(way) == "mode set") {
      int driver = 10, mode = 0;  // the first installed driver, its 320 x 200 mode
      initgraph(&driver, &mode, "");
    } else {
      platform::test_access::start_machine(0);
    }
    std::size_t nonzero = 0, first = kVideoMemoryBytes;
    for (std::size_t i = 0; i < kVideoMemoryBytes; ++i)
      if (machine.video_bytes()[i] != 0 && nonzero++ == 0) first = i;
    EXPECT_EQ(nonzero, 0u) << way << ": the first at " << first;
  }
}

TEST_F(Graphics, UnknownModeIsRefused) {
  int driver = 10, mode = 7;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphics_result(), kGraphicsInvalidMode);
  EXPECT_EQ(max_x(), 319) << "the mode in force stays";
}

}  // namespace

// The terminal display's picture path without a terminal: layout, cells, frame bytes.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/display/terminal/cell_layout.h"
#include "platform/display/terminal/cell_renderer.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/screenshot/screenshot.h"

namespace {

using namespace platform::terminal;

// A 320 x 200 picture whose palette index i is the grey (or colour) the test sets.
platform::Picture picture(uint8_t fill = 0) {
  platform::Picture p;
  p.width = 320;
  p.height = 200;
  p.pixels.assign(320 * 200, fill);
  p.palette.fill(0);
  auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
    p.palette[3 * i] = r, p.palette[3 * i + 1] = g, p.palette[3 * i + 2] = b;
  };
  set(1, 255, 0, 0);
  set(2, 0, 0, 255);
  set(3, 255, 255, 255);
  set(4, 0, 255, 0);
  return p;
}

void fill(platform::Picture& p, int x0, int y0, int x1, int y1, uint8_t v) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) p.pixels[std::size_t(y) * 320 + std::size_t(x)] = v;
}

TEST(CellLayout, PictureIsTheLargest4To3RectangleCentred) {
  struct Case {
    int cols, rows, cw, ch;
    CellLayout want;
  };
  const Case cases[] = {
      {80, 24, 1, 2, {80, 24, 8, 0, 64, 48}},     // rows limit: 64 x 24 cells
      {80, 30, 1, 2, {80, 30, 0, 0, 80, 60}},     // exactly 80 x 30 cells
      {200, 30, 1, 2, {200, 30, 60, 0, 80, 60}},  // wide: centred across
      {80, 50, 1, 2, {80, 50, 0, 20, 80, 60}},    // tall: centred down, on a cell boundary
      {80, 30, 10, 25, {80, 30, 0, 6, 80, 48}},   // cells 2.5 times as high as wide
      {80, 30, 0, 0, {80, 30, 0, 0, 80, 60}},     // shape unknown: 1 x 2
      {1, 1, 1, 2, {1, 1, 0, 0, 1, 1}},          {0, 24, 1, 2, {0, 24, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const CellLayout l = fit_picture(c.cols, c.rows, c.cw, c.ch);
    EXPECT_EQ(std::tie(l.cols, l.rows, l.x0, l.y0, l.width, l.height),
              std::tie(c.want.cols, c.want.rows, c.want.x0, c.want.y0, c.want.width, c.want.height))
        << c.cols << "x" << c.rows;
  }
}

TEST(CellLayout, CellMiddleMapsToThePixelUnderIt) {
  const CellLayout l = fit_picture(100, 30);  // picture 80 x 60 at x0 = 10: 4 x 3.33 pixels
  EXPECT_EQ(cell_to_pixel(l, {320, 200}, 10, 0), (platform::Point{2, 3}));
  EXPECT_EQ(cell_to_pixel(l, {320, 200}, 89, 29), (platform::Point{318, 196}));
  // Outside: clamped to the picture.
  EXPECT_EQ(cell_to_pixel(l, {320, 200}, 0, 99), (platform::Point{0, 199}));
}

TEST(CellRenderer, KnownPictureGivesKnownCells) {
  // Quadrants red | blue over white | green, and 80 x 30 cells: each half cell is 4 x 3.33
  // pixels, the quadrant borders fall on cell borders.
  platform::Picture p = picture();
  fill(p, 0, 0, 160, 100, 1);
  fill(p, 160, 0, 320, 100, 2);
  fill(p, 0, 100, 160, 200, 3);
  fill(p, 160, 100, 320, 200, 4);
  const CellGrid g = render_cells(p, fit_picture(80, 30), ColorMode::truecolor);
  ASSERT_EQ(g.cols, 80);
  ASSERT_EQ(g.rows, 30);
  EXPECT_EQ(g.at(0, 0), (Cell{0xFF0000, 0xFF0000}));
  EXPECT_EQ(g.at(39, 14), (Cell{0xFF0000, 0xFF0000}));
  EXPECT_EQ(g.at(40, 0), (Cell{0x0000FF, 0x0000FF}));
  EXPECT_EQ(g.at(39, 15), (Cell{0xFFFFFF, 0xFFFFFF}));
  EXPECT_EQ(g.at(79, 29), (Cell{0x00FF00, 0x00FF00}));

  const CellGrid g256 = render_cells(p, fit_picture(80, 30), ColorMode::cube256);
  EXPECT_EQ(g256.at(0, 0), (Cell{196, 196}));
  EXPECT_EQ(g256.at(40, 0), (Cell{21, 21}));
  EXPECT_EQ(g256.at(0, 29), (Cell{231, 231}));
  EXPECT_EQ(g256.at(79, 29), (Cell{46, 46}));
}

TEST(CellRenderer, ThinLinesDimInsteadOfVanishing) {
  // One white row (y = 50) lies in half cell 15, which covers y 50 to 53.33: 3/10 of it.
  // One white column (x = 201) is a quarter of its half cell (x 200-203).
  platform::Picture p = picture();
  fill(p, 0, 50, 320, 51, 3);
  fill(p, 201, 0, 202, 200, 3);
  const CellGrid g = render_cells(p, fit_picture(80, 30), ColorMode::truecolor);
  EXPECT_EQ(g.at(10, 7), (Cell{0, 0x4D4D4D}));  // 255 * 0.3 = 76.5, rounded
  EXPECT_EQ(g.at(10, 8), (Cell{0, 0}));
  EXPECT_EQ(g.at(50, 0), (Cell{0x404040, 0x404040}));  // 255 / 4 = 63.75
  // Where they cross, 4 + 3.33 - 1 of 13.33 pixels are white: 121.1.
  EXPECT_EQ(g.at(50, 7).lower, 0x797979u);
}

TEST(CellRenderer, MarginsAreBlackAndTheMouseCursorIsInverted) {
  platform::Picture p = picture(3);  // all white
  const CellGrid g = render_cells(p, fit_picture(100, 40), ColorMode::truecolor, std::pair(0, 0));
  // Picture 100 x 75 half cells at y0 = 2: cell row 0 is black, row 1 starts the picture.
  EXPECT_EQ(g.at(50, 0), (Cell{0, 0}));
  EXPECT_EQ(g.at(0, 1), (Cell{0, 0})) << "the cursor's cell";
  EXPECT_EQ(g.at(1, 1), (Cell{0xFFFFFF, 0xFFFFFF}));
  // Pixel (160, 100) lies in half cell (50, 37) of the picture, half cell 39 of the screen:
  // the lower half of cell row 19, whose both halves invert.
  const CellGrid mid =
      render_cells(p, fit_picture(100, 40), ColorMode::truecolor, std::pair(160, 100));
  EXPECT_EQ(mid.at(50, 19), (Cell{0, 0}));
  EXPECT_EQ(mid.at(50, 18), (Cell{0xFFFFFF, 0xFFFFFF}));
  EXPECT_EQ(mid.at(51, 19), (Cell{0xFFFFFF, 0xFFFFFF}));
  EXPECT_EQ(g.at(50, 38), (Cell{0xFFFFFF, 0}))
      << "75 half cells: the last row's lower half is margin";
  EXPECT_EQ(g.at(50, 39), (Cell{0, 0}));
}

TEST(ColorMatch, DarkGreensStayGreenIn256AndIn16Colors) {
  // The meadows' dark greens: per channel they fell on the cube's grey-looking steps.
  const uint8_t greens[][3] = {{20, 60, 20}, {40, 80, 30}, {30, 100, 40}, {25, 70, 25}};
  for (const auto& c : greens) {
    const uint8_t i = nearest_cube256(c[0], c[1], c[2]) - 16;
    ASSERT_LT(i, 216) << "a grey for " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    const int r = i / 36, g = i / 6 % 6, b = i % 6;
    EXPECT_GT(g, r) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    EXPECT_GT(g, b) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
  }
  struct Case {
    uint8_t r, g, b, want;
  } sixteen[] = {{0, 0, 0, 0},     {255, 255, 255, 15}, {170, 0, 0, 1}, {0, 200, 0, 2},
                 {20, 120, 20, 2}, {255, 90, 90, 9},    {0, 0, 170, 4}, {100, 100, 100, 8}};
  for (const Case& c : sixteen)
    EXPECT_EQ(nearest_ansi16(c.r, c.g, c.b), c.want)
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// The red, green and blue of colour 16-255 of the 256-colour palette.
std::array<int, 3> palette256(TermColor index) {
  static constexpr int kCube[] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const int v = 8 + 10 * int(index - 232);
    return {v, v, v};
  }
  const int i = int(index) - 16;
  return {kCube[i / 36], kCube[i / 6 % 6], kCube[i % 6]};
}

// The landscape's dark greens (green 30-59 of 255, above red and blue) at 120 x 40 cells: in
// 256 colours nearly all stay a colour whose green leads, where the grey ramp took most.
TEST(ColorMatch, TheLandscapesDarkGreensKeepTheirHueIn256Colors) {
  platform::Picture golden;
  std::string error;
  ASSERT_TRUE(
      platform::read_png(LAND1_SOURCE_DIR "/tests/golden/land1_5_10_5_5.png", golden, error))
      << error;
  const CellLayout layout = fit_picture(120, 40);
  const CellGrid exact = render_cells(golden, layout, ColorMode::truecolor);
  const CellGrid cube = render_cells(golden, layout, ColorMode::cube256);
  int green = 0, kept = 0;
  for (std::size_t i = 0; i < exact.cells.size(); ++i)
    for (const bool upper : {true, false}) {
      const TermColor v = upper ? exact.cells[i].upper : exact.cells[i].lower;
      const int r = int(v >> 16), g = int(v >> 8 & 0xFF), b = int(v & 0xFF);
      if (g < 30 || g > 59 || g <= r || g <= b) continue;
      ++green;
      const auto c = palette256(upper ? cube.cells[i].upper : cube.cells[i].lower);
      kept += c[1] > c[0] && c[1] > c[2];
    }
  ASSERT_GT(green, 100);
  ::testing::Test::RecordProperty("green_kept_per_mille", 1000 * kept / green);
  EXPECT_GE(kept * 10, green * 9) << kept << " of " << green;
}

TEST(ColorMatch, TheTerminalsColorsFromColortermAndTerm) {
  struct Case {
    const char *colorterm, *term;
    ColorMode want;
  } cases[] = {
      {"truecolor", "xterm", ColorMode::truecolor}, {"24bit", nullptr, ColorMode::truecolor},
      {"yes", "xterm", ColorMode::cube256},         {nullptr, "xterm-256color", ColorMode::cube256},
      {"", "tmux-256color", ColorMode::cube256},    {nullptr, "xterm-direct", ColorMode::cube256},
      {nullptr, "xterm-kitty", ColorMode::cube256}, {nullptr, "dumb", ColorMode::ansi16},
      {nullptr, "vt100", ColorMode::ansi16},        {nullptr, "linux", ColorMode::ansi16},
      {nullptr, "xterm", ColorMode::ansi16},        {nullptr, "screen", ColorMode::ansi16},
      {nullptr, nullptr, ColorMode::ansi16},
  };
  for (const Case& c : cases)
    EXPECT_EQ(color_mode_for(c.colorterm, c.term), c.want)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
}

TEST(CellRenderer, Cube256PicksTheNearestOfCubeAndGreyRamp) {
  struct Case {
    uint8_t r, g, b, want;
  };
  const Case cases[] = {{0, 0, 0, 16},        {255, 255, 255, 231}, {255, 0, 0, 196},
                        {128, 128, 128, 244}, {8, 8, 8, 232},       {95, 135, 175, 67},
                        {100, 140, 170, 67},  {238, 238, 238, 255}};
  for (const Case& c : cases)
    EXPECT_EQ(nearest_cube256(c.r, c.g, c.b), c.want)
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// A terminal that understands what the encoder sends: cursor moves, colours, the blocks.
struct FakeTerminal {
  int cols, rows, col = 0, row = 0;
  TermColor fg = 7, bg = 0;
  std::vector<Cell> screen;
  bool in_sync = false;
  int syncs = 0;

  FakeTerminal(int c, int r) : cols(c), rows(r), screen(std::size_t(c) * r, Cell{1234, 1234}) {}

  void put(TermColor upper, TermColor lower) {
    ASSERT_LT(col, cols);
    ASSERT_LT(row, rows);
    screen[std::size_t(row) * cols + col] = {upper, lower};
    if (col + 1 < cols) ++col;  // at the edge the cursor waits, as terminals do
  }

  void feed(const std::string& s, ColorMode mode) {
    for (std::size_t i = 0; i < s.size();) {
      if (s[i] == '\x1b') {
        ASSERT_EQ(s[i + 1], '[');
        std::size_t j = i + 2;
        while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
        ASSERT_LT(j, s.size());
        const std::string params = s.substr(i + 2, j - i - 2);
        const char fin = s[j];
        i = j + 1;
        std::vector<int> p;
        std::size_t k = 0;
        if (params == "?2026") {
          ASSERT_TRUE(fin == 'h' || fin == 'l');
          in_sync = fin == 'h';
          syncs += in_sync;
          continue;
        }
        ASSERT_TRUE(in_sync) << "drawing outside synchronized output";
        while (k <= params.size()) {
          const std::size_t e = std::min(params.find(';', k), params.size());
          p.push_back(e > k ? std::stoi(params.substr(k, e - k)) : 0);
          k = e + 1;
        }
        if (fin == 'H') {
          row = p[0] - 1;
          col = p.size() > 1 ? p[1] - 1 : 0;
        } else if (fin == 'C') {
          col += std::max(p[0], 1);
        } else if (fin == 'm' && mode == ColorMode::ansi16) {
          for (int v : p) {
            ASSERT_TRUE((v >= 30 && v <= 37) || (v >= 90 && v <= 97) || (v >= 40 && v <= 47) ||
                        (v >= 100 && v <= 107))
                << params;
            const bool foreground = v < 40 || (v >= 90 && v <= 97);
            const int base = foreground ? (v >= 90 ? 90 - 8 : 30) : (v >= 100 ? 100 - 8 : 40);
            (foreground ? fg : bg) = TermColor(v - base);
          }
        } else if (fin == 'm') {
          for (std::size_t n = 0; n < p.size();) {
            ASSERT_TRUE(p[n] == 38 || p[n] == 48) << params;
            TermColor c;
            if (p[n + 1] == 5) {
              ASSERT_EQ(mode, ColorMode::cube256);
              c = TermColor(p[n + 2]);
              n += 3;
            } else {
              ASSERT_EQ(mode, ColorMode::truecolor);
              c = TermColor(p[n + 2] << 16 | p[n + 3] << 8 | p[n + 4]);
              n += 5;
            }
            (p[n - (mode == ColorMode::cube256 ? 3 : 5)] == 38 ? fg : bg) = c;
          }
        } else {
          FAIL() << "unexpected sequence " << params << fin;
        }
      } else if (s[i] == ' ') {
        ASSERT_TRUE(in_sync);
        put(bg, bg);
        ++i;
      } else {
        ASSERT_TRUE(in_sync);
        const std::string glyph = s.substr(i, 3);
        if (glyph == "\xE2\x96\x80")
          put(fg, bg);
        else if (glyph == "\xE2\x96\x84")
          put(bg, fg);
        else if (glyph == "\xE2\x96\x88")
          put(fg, fg);
        else
          FAIL() << "unexpected byte " << int(uint8_t(s[i]));
        i += 3;
      }
    }
    EXPECT_FALSE(in_sync) << "frame left open";
  }
};

TEST(FrameEncoder, FramesRebuildTheGridAndAnUnchangedFrameSendsNothing) {
  for (ColorMode mode : {ColorMode::truecolor, ColorMode::cube256, ColorMode::ansi16}) {
    const CellLayout layout = fit_picture(90, 28);
    FakeTerminal term(90, 28);
    FrameEncoder enc;
    platform::Picture p = picture();
    uint32_t seed = 1;
    for (int frame = 0; frame < 6; ++frame) {
      // Blocks of pseudo-random colours, a different handful each frame.
      for (int n = 0; n < 20 * frame + 1; ++n) {
        seed = seed * 1103515245u + 12345u;
        const int x = int(seed >> 8) % 300, y = int(seed >> 20) % 190;
        fill(p, x, y, x + 1 + int(seed % 20), y + 1 + int(seed % 10), uint8_t(seed >> 28) % 5);
      }
      const CellGrid g = render_cells(p, layout, mode);
      const int syncs = term.syncs;
      term.feed(enc.encode(g), mode);
      EXPECT_EQ(term.syncs, syncs + 1) << "one synchronized update per frame";
      EXPECT_EQ(term.screen, g.cells) << "frame " << frame;
      EXPECT_EQ(enc.encode(g), "") << "the same frame again sends nothing";
    }
    // One pixel changed: a short update, far from a whole screen.
    p.pixels[0] = p.pixels[0] == 3 ? 4 : 3;
    const CellGrid g = render_cells(p, layout, mode);
    const std::string one = enc.encode(g);
    term.feed(one, mode);
    EXPECT_EQ(term.screen, g.cells);
    EXPECT_LT(one.size(), 60u);
    // After invalidate() every cell is sent again, and a resized grid is drawn whole.
    const std::string all = (enc.invalidate(), enc.encode(g));
    term.screen.assign(term.screen.size(), Cell{1234, 1234});
    term.feed(all, mode);
    EXPECT_EQ(term.screen, g.cells);
    FakeTerminal small(40, 12);
    const CellGrid gs = render_cells(p, fit_picture(40, 12), mode);
    small.feed(enc.encode(gs), mode);
    EXPECT_EQ(small.screen, gs.cells);
  }
}

}  // namespace

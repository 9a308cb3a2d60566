// The plot window: its rectangle, frame, viewport rules and the mapping of points.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/bios/registers.h"
#include "platform/graphics/graphics_library.h"
#include "platform/graphics/graphics_queries.h"
#include "platform/graphics/drawing.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/test_access/test_access.h"
#include "pro/pro.h"

namespace {

namespace t = platform::test_access;
using platform::graphics_state;

// Differs from the other colours used here (0, 1, 9, 15, 33 and 200), so a search for it finds
// plotted points and nothing of the frame or background.
constexpr int16_t kInk = 44;

punto2D at(double x, double y) {
  punto2D P(x, y);
  P.color = kInk;
  return P;
}

// Screen pixels in the point colour.
std::vector<std::pair<int, int>> inked() {
  // Filled row by row from the top, so expected lists have to be sorted by y and then x, not in
  // plotting order.
  std::vector<std::pair<int, int>> found;
  const auto& g = graphics_state();
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (t::pixel(x, y) == kInk) found.emplace_back(x, y);
  return found;
}

using Pixels = std::vector<std::pair<int, int>>;

// Clipping has to be on as well, so a viewport with the right corners but no clipping fails.
void expect_viewport(int left, int top, int right, int bottom) {
  const auto& v = graphics_state().viewport;
  EXPECT_EQ(v.left, left);
  EXPECT_EQ(v.top, top);
  EXPECT_EQ(v.right, right);
  EXPECT_EQ(v.bottom, bottom);
  EXPECT_EQ(v.clip, 1);
}

// The left and top are only raised to 0, the right and bottom only lowered to 639 and 479. A left
// of 700 or a right of -5 passes through, and the corners are not swapped. The double limits start
// as copies of the clamped integers.
TEST(PlotWindow, ConstructorClampsToThe640x480Screen) {
  struct Case {
    int16_t in[4], out[4];
  } cases[] = {{{-5, -1, 700, 500}, {0, 0, 639, 479}},
               {{10, 20, 639, 479}, {10, 20, 639, 479}},
               {{10, 20, 640, 480}, {10, 20, 639, 479}},
               {{700, 500, -5, -1}, {700, 500, -5, -1}}};  // only the four clamps
  for (const Case& c : cases) {
    const pro_finestra w(c.in[0], c.in[1], c.in[2], c.in[3]);
    EXPECT_EQ((std::vector<int16_t>{w.minx, w.miny, w.maxx, w.maxy}),
              (std::vector<int16_t>{c.out[0], c.out[1], c.out[2], c.out[3]}));
    EXPECT_EQ((std::vector<double>{w.fminx, w.fminy, w.fmaxx, w.fmaxy}),
              (std::vector<double>{double(c.out[0]), double(c.out[1]), double(c.out[2]),
                                   double(c.out[3])}));
    EXPECT_EQ(w.frattale, 0);
    EXPECT_EQ(w.pro_move, 0);
  }
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override { t::start_machine(2); }
  // 300 columns by 200 rows between its corners, the figures behind the scales and rows expected
  // below.
  pro_finestra w{100, 50, 400, 250};

  // Plots into a viewport with its corner at screen pixel (200, 100) that does not clip,
  // so points that pass the acceptance test show even outside the window.
  Pixels plot_unclipped(std::vector<punto2D> points) {
    // Non-zero makes show() draw into the viewport in force; with 0 it would set the window's own,
    // which clips.
    w.pro_move = 1;
    platform::setviewport(200, 100, 639, 479, 0);
    for (const punto2D& P : points) w.show(P);
    return inked();
  }
};

TEST_F(Window, PixelPointsHaveYUpAndA100PixelMargin) {
  w.show(at(0, 0));
  w.show(at(300, 200));
  // Window point (0, 0) is the bottom left corner, screen (100, 250), and (300, 200) the top
  // right. The scan meets the upper one first.
  EXPECT_EQ(inked(), (Pixels{{400, 50}, {100, 250}}));
  expect_viewport(0, 0, 639, 479);
  // -99.5 passes and truncates to -99; -100 and 400 are refused, 399.5 is not; the same on y.
  EXPECT_EQ(plot_unclipped({at(-99.5, 0), at(-100, 0), at(400, 0), at(399.5, 10), at(0, 299.5),
                            at(0, 300), at(5, -100), at(0, -99.5)}),
            (Pixels{{200, 1}, {400, 50}, {100, 250}, {599, 290}, {101, 300}, {200, 399}}));
}

TEST_F(Window, WorldCoordinatesMapOntoTheRectangle) {
  w.init_frattale(-2, -1, 1, 1);
  // The scales are 300 / 3 and 200 / 2, both 100, and the offsets are the lower limits times the
  // scale. So (0.5, 0.25) gives column 50 + 200 = 250 and height 25 + 100 = 125, which is screen
  // (350, 125).
  EXPECT_EQ(w.frattale, 1);
  EXPECT_EQ((std::vector<double>{w.kx, w.ky, w.ax, w.ay}),
            (std::vector<double>{100, 100, -200, -100}));
  EXPECT_EQ((std::vector<double>{w.fminx, w.fminy, w.fmaxx, w.fmaxy}),
            (std::vector<double>{-2, -1, 1, 1}));
  w.draw(5);
  for (const punto2D& P : {at(-2, -1), at(1, 1), at(0, 0), at(0.5, 0.25)}) w.show(P);
  EXPECT_EQ(inked(), (Pixels{{400, 50}, {350, 125}, {300, 150}, {100, 250}}));
}

// Equal limits would make the scale a division by zero. The upper one is moved up by 1, so 5 to 5
// behaves just like 5 to 6.
TEST_F(Window, ZeroWorldExtentIsWidenedByOne) {
  pro_finestra v = w;
  w.init_frattale(5, 5, 5, 5);
  v.init_frattale(5, 5, 6, 6);
  EXPECT_EQ((std::vector<double>{w.fminx, w.fminy, w.fmaxx, w.fmaxy, w.kx, w.ky, w.ax, w.ay}),
            (std::vector<double>{v.fminx, v.fminy, v.fmaxx, v.fmaxy, v.kx, v.ky, v.ax, v.ay}));
}

TEST_F(Window, AcceptanceBoundsWorldCoordinatesFromZero) {
  w.init_frattale(1000, 1000, 2000, 2000);
  w.draw(1);
  w.show(at(1500, 1500));  // inside the world rectangle, outside -100 .. 1100
  w.show(at(1000, 1100));
  EXPECT_EQ(inked(), Pixels{});
  w.show(at(1000, 1099.5));
  w.show(at(1099, 1099));
  // The fraction is dropped after y is turned over. The scales are 0.3 and 0.2, so for (1099,
  // 1099) the column is 99 * 0.3 = 29.7, cut to 29, and the row 200 - 19.8 = 180.2, cut to 180:
  // screen (129, 230). Height 19.9 ends on the same row.
  EXPECT_EQ(inked(), (Pixels{{100, 230}, {129, 230}}));
}

TEST_F(Window, MappedPixelsPastSixteenBitsAreSkipped) {
  struct Case {
    double world_right, x;
  } cases[] = {
      {1.0 / 256, 65546.0 / 76800},  // column 65546 would wrap onto column 10
      {1e-320, 0},                   // infinite scale: the column is not a number
  };
  for (const Case& c : cases) {
    pro_finestra v = w;
    v.init_frattale(0, 0, c.world_right, 1);
    v.pro_move = 0;
    // y 0.5 maps to the middle row, so the column alone is the reason for skipping the point.
    v.show(at(c.x, 0.5));
    EXPECT_EQ(inked(), Pixels{}) << c.world_right;
  }
}

TEST_F(Window, DrawFramesFillsAndSetsTheViewport) {
  // Paints a strip across the left edge first, so pixels the frame leaves alone still show 200.
  // The drawing colour 33 set next has to come through draw and hide unchanged, though the fill
  // settings do not.
  for (int x = 90; x < 110; ++x) t::set_pixel(x, 150, 200);
  platform::setcolor(33);
  w.draw(0);
  const int row[] = {t::pixel(96, 150),  t::pixel(97, 150),  t::pixel(98, 150), t::pixel(99, 150),
                     t::pixel(100, 150), t::pixel(101, 150), t::pixel(95, 150)};
  EXPECT_EQ((std::vector<int>(std::begin(row), std::end(row))),
            (std::vector<int>{200, 0, 15, 15, 9, 9, 200}));  // frame at -3 .. -1, background
  EXPECT_EQ(t::pixel(400, 250), 9);
  EXPECT_EQ(t::pixel(401, 251), 15);
  EXPECT_EQ(t::pixel(402, 252), 15);
  EXPECT_EQ(t::pixel(403, 253), 0);
  EXPECT_EQ(graphics_state().color, 33);
  EXPECT_EQ(graphics_state().fill.pattern, platform::kSolidFill);
  EXPECT_EQ(graphics_state().fill.color, 9);
  expect_viewport(0, 0, 639, 479);
  EXPECT_EQ(w.pro_move, 0);
  // The argument is kept in pro_move. With 0 the full screen viewport is put back after drawing;
  // with another value the window's own stays in force, and show() relies on it.
  w.draw(5);
  expect_viewport(100, 50, 400, 250);
  EXPECT_EQ(w.pro_move, 5);
  w.show(at(0, 0));  // into the viewport in force, which stays
  expect_viewport(100, 50, 400, 250);
  EXPECT_EQ(inked(), (Pixels{{100, 250}}));
  w.go_in_out(0);
  expect_viewport(0, 0, 639, 479);
  // Fills the inside with colour 1, covering the plotted point, and leaves the frame standing.
  w.hide();
  EXPECT_EQ(t::pixel(100, 250), 1);
  EXPECT_EQ(t::pixel(99, 150), 15);
  EXPECT_EQ(graphics_state().fill.color, 1);
  EXPECT_EQ(graphics_state().color, 33);
}

// A viewport that does not fit the screen is refused and the one before it stays. So after show()
// the window's own remains, because the return to 639 x 479 has no effect, and go_in_out(0) cannot
// change it either.
TEST(PlotWindowSmallScreen, RefusedFullScreenViewportKeepsTheWindows) {
  t::start_machine(0);
  pro_finestra w(10, 20, 200, 150);
  w.draw(0);
  expect_viewport(0, 0, 319, 199);  // (0, 0, 639, 479) does not fit 320 x 200
  w.show(at(0, 0));
  expect_viewport(10, 20, 200, 150);
  EXPECT_EQ(inked(), (Pixels{{10, 150}}));
  w.go_in_out(0);
  expect_viewport(10, 20, 200, 150);
}

// What the frame looked like at each mouse driver call during draw.
struct Spy {
  // Static because the handler is a plain function with no object to write to. It outlives a test,
  // so it has to be cleared before use.
  static inline std::vector<std::pair<uint16_t, int>> seen;
  static void handler(platform::Registers& r) {
    seen.emplace_back(r.ax, t::pixel(99, 150));
    // Passes the call on to the driver, so that its own log still fills and can be checked too.
    platform::mouse_interrupt(r);
  }
};

TEST_F(Window, DrawHidesTheCursorWhileItDraws) {
  platform::set_interrupt_handler(0x33, Spy::handler);
  Spy::seen.clear();
  w.draw(0);
  // Pixel (99, 150) belongs to the frame. It is still 0 at the hide call and already 15 at the
  // show call, so all of the frame there is drawn between the two.
  EXPECT_EQ(Spy::seen, (std::vector<std::pair<uint16_t, int>>{{0x02, 0}, {0x01, 15}}));
  ASSERT_EQ(t::mouse_calls().size(), 2u);
  EXPECT_EQ(t::mouse_calls()[0].in.ax, 0x02);
  EXPECT_EQ(t::mouse_calls()[1].in.ax, 0x01);
}

}  // namespace

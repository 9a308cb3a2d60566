#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/drawing.h"
#include "platform/graphics/graphics_library.h"
#include "platform/graphics/graphics_queries.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"
#include "pro/pro.h"

namespace {

using platform::test_access::pixel;

class Projection : public ::testing::Test {
 protected:
  void SetUp() override { platform::test_access::start_machine(0); }
  prospettiva p{0, 0, 319, 199};
};

punto at(double x, double y, double h, int16_t color = 0) {
  punto P(x, y, h);
  P.color = color;
  return P;
}

TEST_F(Projection, ConstructedOverTheWholeScreen) {
  EXPECT_EQ(p.deltay, 199);
  EXPECT_EQ(p.pro_move, 0);
  EXPECT_EQ(p.I.x, 160);
  EXPECT_EQ(p.I.y, 170);
  EXPECT_EQ(p.I.h, 100);
  const prospettiva odd(50, 180, 10, 20);  // stored unchanged, deltay in 16 bits
  EXPECT_EQ(odd.minx, 50);
  EXPECT_EQ(odd.maxx, 10);
  EXPECT_EQ(odd.deltay, -160);
}

TEST_F(Projection, ProjectsThePointsOfTheLandscape) {
  struct Case {
    double x, y, h, px, py;
    int col, row;
  };
  for (const Case& c : {Case{0, 0, 0, 0, 199, 0, 199},
                        Case{308, 308, 0, 212.63598326359835, 134.56485355648536, 212, 134},
                        Case{160, 0, 0, 160.0001, 199, 160, 199},
                        Case{0, 170, 0, 80.00002352941177, 148.99998529411765, 80, 148},
                        Case{308, 0, -50, 308, 249, 308, 249}}) {
    const punto P = at(c.x, c.y, c.h);
    const punto2D r = p.pro(P);
    EXPECT_NEAR(r.x, c.px, 1e-9) << c.x << "," << c.y << "," << c.h;
    EXPECT_NEAR(r.y, c.py, 1e-9) << c.x << "," << c.y << "," << c.h;
    EXPECT_EQ(platform::truncate_to_int16(r.x), c.col);
    EXPECT_EQ(platform::truncate_to_int16(r.y), c.row);
    EXPECT_EQ(P.x, c.x) << "the caller's point is not nudged";
    EXPECT_EQ(P.y, c.y);
  }
  for (double x : {0.0, 50.0, 300.0})
    for (double y : {0.0, 100.0, 308.0})
      EXPECT_EQ(platform::truncate_to_int16(p.pro(at(x, y, 100)).y), 99);
}

// The conventions the reference gives: a central projection from the eye onto the picture
// plane y = 0, the row counted down from the rectangle's bottom, t = eye.y / (eye.y + P.y).
TEST(ProjectionConventions, ACentralProjectionOntoThePicturePlane) {
  struct Eye {
    int16_t x, y, h;
  };
  for (const Eye e : {Eye{160, 170, 100}, Eye{160, 250, 180}, Eye{40, 90, -20}}) {
    prospettiva view(0, 0, 319, 187);
    view.osservatore(e.x, e.y, e.h);
    for (const punto& P : {at(0, 0, 0), at(320, 320, 0), at(200, 160, 85), at(-50, 1000, 400)}) {
      const double t = e.y / (e.y + P.y);
      const punto2D r = view.pro(P);
      EXPECT_NEAR(r.x, e.x + (P.x - e.x) * t, 1e-9) << P.x << "," << P.y << "," << P.h;
      EXPECT_NEAR(r.y, 187 - (e.h + (P.h - e.h) * t), 1e-9) << P.x << "," << P.y << "," << P.h;
    }
  }
}

TEST_F(Projection, PixelAddressWrapsIn16Bits) {
  struct Case {
    int16_t x, y;
    int offset;
  };
  for (const Case& c : {Case{320, 0, 320}, Case{-1, 0, 65535}, Case{0, 200, 64000},
                        Case{0, 205, 64}, Case{319, 199, 63999}, Case{0, -1, 65216}}) {
    asm_putpixel(c.x, c.y, 77);
    EXPECT_EQ(platform::machine.video_bytes()[c.offset], 77) << c.x << "," << c.y;
    EXPECT_EQ(asm_getpixel(c.x, c.y), 77);
    platform::machine.video_bytes()[c.offset] = 0;
  }
  asm_putpixel(5, 5, 200);
  EXPECT_EQ(asm_getpixel(5, 5), 200) << "widened without sign";
}

TEST_F(Projection, AsmShowWritesTheOwnColorUnclipped) {
  punto P = at(308, 0, -50, 300);
  P.punto2D::color = 9;
  p.asm_show(P);
  EXPECT_EQ(platform::machine.video_bytes()[14452], 44) << "column 52 of row 45, colour 300 & 255";
  const std::vector<uint8_t> before(platform::machine.video_bytes(),
                                    platform::machine.video_bytes() + 65536);
  p.show(P);
  EXPECT_EQ(std::vector<uint8_t>(platform::machine.video_bytes(),
                                 platform::machine.video_bytes() + 65536),
            before)
      << "show clips it away";
}

TEST_F(Projection, ShowRestoresTheWholeScreenViewportUnlessProMove) {
  platform::setviewport(10, 10, 100, 100, 1);
  p.show(at(0, 0, 0, 5));
  EXPECT_EQ(pixel(0, 199), 5);
  platform::Viewport vp;
  platform::get_viewport(&vp);
  EXPECT_EQ(vp.left, 0);
  EXPECT_EQ(vp.right, 319);

  prospettiva q(10, 10, 110, 60);  // deltay 50
  q.pro_move = 1;
  platform::setviewport(20, 20, 200, 150, 1);
  q.show(at(0, 0, 0, 6));  // pixel (0, 50) of the caller's viewport
  EXPECT_EQ(pixel(20, 70), 6);
  platform::get_viewport(&vp);
  EXPECT_EQ(vp.left, 20);
}

TEST_F(Projection, LineColorDependsOnProMove) {
  linea L(at(0, 0, 0, 1), at(10, 0, 0, 2));
  L.color = 12;
  platform::setcolor(3);
  p.show(L);
  EXPECT_EQ(pixel(5, 199), 12);
  EXPECT_EQ(platform::getcolor(), 12) << "left as the drawing colour";
  p.pro_move = 1;
  platform::setcolor(4);
  L.P1.h = L.P2.h = 10;
  p.show(L);
  EXPECT_EQ(pixel(5, 189), 4);
}

TEST(Linea, CopiesBothColorsOfEachEnd) {
  punto a(1, 2, 3);
  a.color = 7;
  a.punto2D::color = 8;
  const linea L(a, punto(4, 5, 6));
  EXPECT_EQ(L.P1.color, 7);
  EXPECT_EQ(L.P1.punto2D::color, 8);
  EXPECT_EQ(L.P2.h, 6);
}

}  // namespace

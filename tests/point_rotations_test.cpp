// Turning points about a centre, and the plane distance of two points.

#include <gtest/gtest.h>

#include "graph/rotations.h"
#include "pro/pro.h"

namespace {

// Coordinates for which rotax by 0 degrees does not give the point back to the bit:
// (x - x0) * 1 + x0 rounds twice.
constexpr double kX = 0.1, kY = 0.7, kH = -2.3;
const punto kCentre(3, 5, 7);

punto fixture_point() {
  punto P(kX, kY, kH);
  P.color = 5;
  P.punto2D::color = 6;
  return P;
}

TEST(PointRotations, FixtureChangesWhenPassedThroughRotax) {
  double x1, y1;
  rotax(kX, kY, kCentre.x, kCentre.y, 0, x1, y1);
  EXPECT_NE(x1, kX);
  EXPECT_NE(y1, kY);
  rotax(kY, kH, kCentre.y, kCentre.h, 0, x1, y1);
  EXPECT_NE(y1, kH);
}

TEST(PointRotations, ZeroAnglesAndUnitCosinesAreSkippedToTheBit) {
  punto P = fixture_point();
  P.rotax3D(kCentre, 0, 0, 0);
  EXPECT_EQ(P.x, kX);
  EXPECT_EQ(P.y, kY);
  EXPECT_EQ(P.h, kH);
  P.rotax3D(kCentre, -0.0, 0, -0.0);
  EXPECT_EQ(P.h, kH) << "-0 equals 0";
  // Cosine 1 skips whatever the sine says.
  P.rotax3Dpro(kCentre, 1, 0.5, 1, -0.25, 1, 1);
  EXPECT_EQ(P.x, kX);
  EXPECT_EQ(P.y, kY);
  EXPECT_EQ(P.h, kH);
  EXPECT_EQ(P.color, 5);
  EXPECT_EQ(P.punto2D::color, 6);
}

TEST(PointRotations, TwoDimensionsRecomputeEvenForZeroDegrees) {
  punto2D P(kX, kY);
  P.rotax2D(punto2D(kCentre.x, kCentre.y), 0);
  double x1, y1;
  rotax(kX, kY, kCentre.x, kCentre.y, 0, x1, y1);
  EXPECT_EQ(P.x, x1);
  EXPECT_EQ(P.y, y1);

  punto2D Q(10, 0);
  Q.rotax2D(punto2D(0, 0), 90);
  EXPECT_NEAR(Q.x, 1.570796326849e-5, 1e-16);
  EXPECT_NEAR(Q.y, 9.99999999999, 1e-11);
}

TEST(PointRotations, ByCosineAndSineExactlyInPlaneOrder) {
  // xy takes (10, 0) to (0, 10), xh is skipped, yh takes (y, h) = (10, 0) to (0, 10).
  punto P(10, 0, 0);
  P.rotax3Dpro(punto(0, 0, 0), 0, 1, 1, 1, 0, 1);
  EXPECT_EQ(P.x, 0.0);
  EXPECT_EQ(P.y, 0.0);
  EXPECT_EQ(P.h, 10.0);
  // xy comes first and leaves nothing on x for xh to turn.
  punto Q(10, 0, 0);
  Q.rotax3Dpro(punto(0, 0, 0), 0, 1, 0, 1, 1, 0);
  EXPECT_EQ(Q.x, 0.0);
  EXPECT_EQ(Q.y, 10.0);
  EXPECT_EQ(Q.h, 0.0);
}

TEST(PointRotations, ByDegreesInPlaneOrderXyXhYh) {
  struct Case {
    double xy, xh, yh;
    double x, y, h;  // expected, to 1e-4: the degree factor leaves each turn short
  } const cases[] = {
      {90, 0, 0, 0, 10, 0},    {0, 90, 0, 0, 0, 10},
      {0, 0, 90, 10, 0, 0},    // x is not in the yh plane
      {90, 90, 0, 0, 10, 0},   // xh finds x already turned away
      {0, 90, 90, 0, -10, 0},  // yh finds h already turned up
      {-90, 0, 90, 0, 0, -10},
  };
  for (const Case& c : cases) {
    punto P(10, 0, 0);
    P.rotax3D(punto(0, 0, 0), c.xy, c.xh, c.yh);
    EXPECT_NEAR(P.x, c.x, 1e-4) << c.xy << " " << c.xh << " " << c.yh;
    EXPECT_NEAR(P.y, c.y, 1e-4) << c.xy << " " << c.xh << " " << c.yh;
    EXPECT_NEAR(P.h, c.h, 1e-4) << c.xy << " " << c.xh << " " << c.yh;
  }
  // About a centre off the origin: (13, 5, 7) about (3, 5, 7) by 90 in xh.
  punto P(13, 5, 7);
  P.rotax3D(punto(3, 5, 7), 0, 90, 0);
  EXPECT_NEAR(P.x, 3, 1e-4);
  EXPECT_EQ(P.y, 5.0);
  EXPECT_NEAR(P.h, 17, 1e-4);
}

TEST(PointRotations, PlaneDistanceIgnoresColors) {
  punto2D A(0, 0), B(3, 4);
  A.color = 12;
  B.color = -3;
  EXPECT_EQ(distanza(A, B), 5.0);
  EXPECT_EQ(distanza(B, B), 0.0);
}

}  // namespace

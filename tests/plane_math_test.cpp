// Angles, distances and the turning of a coordinate pair.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph/graph.h"

namespace {

// grad_rad falls short of the exact angle by one part in a million, while rad_grad uses the full
// factor. A degree sent there and back therefore returns as 0.999999.
TEST(Angles, ConvertWithTheShortDegreeFactor) {
  EXPECT_EQ(grad_rad(180), 3.1415895119971395);
  EXPECT_EQ(grad_rad(90), 1.5707947559985698);
  EXPECT_EQ(grad_rad(0), 0.0);
  EXPECT_EQ(rad_grad(pi_greco), 180.0);
  EXPECT_NEAR(rad_grad(grad_rad(1)), 0.999999, 1e-15);
}

TEST(Distances, PlaneAndSpace) {
  EXPECT_EQ(distanza(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(distanza(2.5f, -1, 2.5f, -1), 0.0f);
  // The squares are formed in double: in float 1e20 squared would overflow.
  EXPECT_EQ(distanza(1e20f, 0, 0, 0), 1e20f);
  // The difference is twice the largest float, which a double still holds; only the conversion of
  // the result to float overflows to infinity.
  const float big = std::numeric_limits<float>::max();
  EXPECT_EQ(distanza(-big, 0, big, 0), std::numeric_limits<float>::infinity());
  EXPECT_EQ(distanza_3D(0, 0, 0, 1, 2, 2), 3.0);
  EXPECT_EQ(distanza_3D(1, 2, 3, 1, 2, 3), 0.0);
}

// The short degree factor leaves a quarter turn 1.57e-6 radians from its goal, and that is the
// cosine left over in x1. At 180 degrees the shortfall doubles and shows in y1 as the sine.
TEST(Rotax, NinetyAndOneEightyDegreesFallShortOfExact) {
  double x1, y1;
  rotax(1, 0, 0, 0, 90, x1, y1);
  EXPECT_NEAR(x1, 1.570796326849e-6, 1e-17);
  EXPECT_NEAR(y1, 0.9999999999987663, 1e-16);
  rotax(1, 0, 0, 0, 180, x1, y1);
  EXPECT_NEAR(x1, -0.999999999995065, 1e-15);
  EXPECT_NEAR(y1, 3.1415926535e-6, 1e-15);
  // Positive angles turn x toward y, about the given centre.
  rotax(12, 7, 10, 5, 90, x1, y1);
  EXPECT_NEAR(x1, 8, 1e-5);
  EXPECT_NEAR(y1, 7, 1e-5);
}

// Exact equality holds because the cosine is 1, the sine 0 and no centre is subtracted and added
// back.
TEST(Rotax, ZeroAngleAboutTheOriginGivesThePointBack) {
  double x1, y1;
  rotax(0.1, -7.3, 0, 0, 0, x1, y1);
  EXPECT_EQ(x1, 0.1);
  EXPECT_EQ(y1, -7.3);
}

TEST(Rotax, ByCosineAndSineUsesThemUnnormalised) {
  double x1, y1;
  rotax_pro(0.1, -7.3, 0, 0, 1, 0, x1, y1);
  EXPECT_EQ(x1, 0.1);
  EXPECT_EQ(y1, -7.3);
  // The offset from the centre is (2, 3). A cosine of 2 doubles it to (4, 6), and adding (1, 1)
  // gives (5, 7).
  rotax_pro(3, 4, 1, 1, 2, 0, x1, y1);
  EXPECT_EQ(x1, 5.0);
  EXPECT_EQ(y1, 7.0);
  rotax_pro(3, 4, 1, 1, 0, 1, x1, y1);
  EXPECT_EQ(x1, -2.0);
  EXPECT_EQ(y1, 3.0);
}

// Both results have to be worked out from the old x and y. Storing x1 before y1 is computed would
// feed the turned value into the second formula, so each aliased call is compared bit for bit with
// one into separate variables.
TEST(Rotax, OutputsMayBeTheInputsOwnVariables) {
  const double x0 = 0.37, y0 = -1.9, angle = 33.3, c = 0.6, s = 0.8;
  double sx, sy;
  rotax(3.7, -1.2, x0, y0, angle, sx, sy);
  double x = 3.7, y = -1.2;
  rotax(x, y, x0, y0, angle, x, y);
  EXPECT_EQ(x, sx);
  EXPECT_EQ(y, sy);
  // Swapped: x1 is the caller's y and y1 its x.
  x = 3.7, y = -1.2;
  rotax(x, y, x0, y0, angle, y, x);
  EXPECT_EQ(y, sx);
  EXPECT_EQ(x, sy);

  rotax_pro(3.7, -1.2, x0, y0, c, s, sx, sy);
  x = 3.7, y = -1.2;
  rotax_pro(x, y, x0, y0, c, s, x, y);
  EXPECT_EQ(x, sx);
  EXPECT_EQ(y, sy);
}

TEST(Rotax, BothOutputsTheSameVariableEndsWithY) {
  double v;
  rotax_pro(3, 4, 0, 0, 0, 1, v, v);
  EXPECT_EQ(v, 3.0) << "x1 (-4) stored first, then y1 (3)";
}

}  // namespace

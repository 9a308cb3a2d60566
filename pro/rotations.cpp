/*
 * Turns points in place, one coordinate plane at a time, through rotax or rotax_pro. Both results
 * of a turn land in locals before either coordinate is overwritten.
 */
#include "graph/rotations.h"

#include "pro/punto.h"

void punto2D::rotax2D(punto2D Centro, double gradi) {
  double kx, ky;
  rotax(x, y, Centro.x, Centro.y, gradi, kx, ky);
  x = kx;
  y = ky;
}

void punto::rotax3D(punto Centro, double xy, double xh, double yh) {
  double kx, ky, kh;
  if (xy != 0) {
    rotax(x, y, Centro.x, Centro.y, xy, kx, ky);
    x = kx;
    y = ky;
  }
  if (xh != 0) {
    // Uses the x left by the xy turn, so the order matters: about the origin, (1, 0, 0) with xy =
    // xh = 90 ends at (0, 1, 0), but turning xh first would end at (0, 0, 1).
    rotax(x, h, Centro.x, Centro.h, xh, kx, kh);
    x = kx;
    h = kh;
  }
  if (yh != 0) {
    rotax(y, h, Centro.y, Centro.h, yh, ky, kh);
    y = ky;
    h = kh;
  }
}

void punto::rotax3Dpro(punto Centro, double cos_xy, double sin_xy, double cos_xh, double sin_xh,
                       double cos_yh, double sin_yh) {
  double kx, ky, kh;
  if (cos_xy != 1) {
    rotax_pro(x, y, Centro.x, Centro.y, cos_xy, sin_xy, kx, ky);
    x = kx;
    y = ky;
  }
  if (cos_xh != 1) {
    rotax_pro(x, h, Centro.x, Centro.h, cos_xh, sin_xh, kx, kh);
    x = kx;
    h = kh;
  }
  if (cos_yh != 1) {
    rotax_pro(y, h, Centro.y, Centro.h, cos_yh, sin_yh, ky, kh);
    y = ky;
    h = kh;
  }
}

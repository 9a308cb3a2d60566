#include "graph/rotations.h"

#include <cmath>

#include "graph/angles.h"

void rotax(double x, double y, double x0, double y0, double angle, double& x1, double& y1) {
  angle = grad_rad(angle);
  const double alfacos = std::cos(angle);
  const double alfasin = std::sin(angle);
  x1 = ((x - x0) * alfacos - (y - y0) * alfasin) + x0;
  y1 = ((x - x0) * alfasin + (y - y0) * alfacos) + y0;
}

void rotax_pro(double x, double y, double x0, double y0, double cos_angle, double sin_angle,
               double& x1, double& y1) {
  x1 = ((x - x0) * cos_angle - (y - y0) * sin_angle) + x0;
  y1 = ((x - x0) * sin_angle + (y - y0) * cos_angle) + y0;
}

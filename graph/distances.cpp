#include "graph/distances.h"

#include <cmath>

#include "platform/machine/fpu.h"

float distanza(float x1, float y1, float x2, float y2) {
  const double dx = double(x1) - double(x2), dy = double(y1) - double(y2);
  return platform::to_float32(std::sqrt(dx * dx + dy * dy));
}

double distanza_3D(double x1, double y1, double h1, double x2, double y2, double h2) {
  return std::sqrt(((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)) + (h1 - h2) * (h1 - h2));
}

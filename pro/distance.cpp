/*
 * Squares by plain multiplication: (0, 0) and (3, 4) give sqrt(9 + 16) = 5.
 */
#include "pro/distance.h"

#include <cmath>

double distanza(punto2D P1, punto2D P2) {
  return std::sqrt((P1.x - P2.x) * (P1.x - P2.x) + (P1.y - P2.y) * (P1.y - P2.y));
}

#pragma once
// Points and segments: plain values with public fields, copied whole.

#include <cstdint>

// A point in a plane with a colour.
class punto2D {
 public:
  int16_t color = 0;
  double x;
  double y;

  punto2D(double kx, double ky) : x(kx), y(ky) {}
};

// A point in space. Its own `color` hides the inherited one; drawing a punto uses its own.
class punto : public punto2D {
 public:
  int16_t color = 0;
  double h;

  punto(double kx, double ky, double kh) : punto2D(kx, ky), h(kh) {}
};

// A segment in space; the colours of its ends play no part when it is drawn.
class linea {
 public:
  int16_t color = 0;
  punto P1;
  punto P2;

  linea(punto K1, punto K2) : P1(K1), P2(K2) {}
};

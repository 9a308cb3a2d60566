#pragma once
/// @file
/// Points and segments: plain values with public fields, copied whole.

#include <cstdint>

/// A point in a plane with a colour.
class punto2D {
 public:
  int16_t color = 0;  ///< palette index the point is drawn in
  double x;           ///< across; in pixels where a library draws it as they are
  double y;           ///< the second coordinate: down on the screen, depth in space

  /// The point (kx, ky), colour 0.
  punto2D(double kx, double ky) : x(kx), y(ky) {}

  /// Turns the point about Centro's x, y by `gradi` degrees (a positive angle turns x toward
  /// y), always through rotax, even for 0. Changes x and y only.
  void rotax2D(punto2D Centro, double gradi);
};

/// A point in space. Its own `color` hides the inherited one; drawing a punto uses its own.
class punto : public punto2D {
 public:
  int16_t color = 0;  ///< palette index the point is drawn in (this one, not punto2D's)
  double h;           ///< the height; for the perspective, above the rectangle's bottom row

  /// The point (kx, ky, kh) in world coordinates (x across, y depth, h height), colour 0.
  punto(double kx, double ky, double kh) : punto2D(kx, ky), h(kh) {}

  /// Turns the point about Centro in the planes xy, then xh, then yh, each step starting
  /// from what the one before left, by angles in degrees; a plane whose angle is exactly 0
  /// is skipped and costs nothing. Changes x, y and h only.
  void rotax3D(punto Centro, double xy, double xh, double yh);

  /// The same turns with the planes' cosines and sines given, used as they are; a plane
  /// whose cosine is exactly 1 is skipped whatever its sine. Calls no trigonometry, so one
  /// set of cosines and sines serves any number of points.
  void rotax3Dpro(punto Centro, double cos_xy, double sin_xy, double cos_xh, double sin_xh,
                  double cos_yh, double sin_yh);
};

/// A segment in space; the colours of its ends play no part when it is drawn.
class linea {
 public:
  int16_t color = 0;  ///< palette index the segment is drawn in
  punto P1;           ///< one end, in world coordinates
  punto P2;           ///< the other end

  /// The segment from K1 to K2, colour 0 (the ends keep their own colours).
  linea(punto K1, punto K2) : P1(K1), P2(K2) {}
};

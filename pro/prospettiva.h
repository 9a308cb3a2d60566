#pragma once
/// @file
/// The perspective projector: a central projection from the observer I onto a screen
/// rectangle, drawn through the graphics library or straight into video memory.

#include <cstdint>

#include "platform/machine/fpu.h"
#include "pro/pixel.h"
#include "pro/punto.h"

/// A central projection of world coordinates onto a screen rectangle. World coordinates: x
/// across (screen pixels on the picture plane), y the depth behind the picture plane, h the
/// height above the rectangle's bottom row. The observer I stands across at I.x, I.y in
/// front of the picture plane, at height I.h; a point P is drawn at t = I.y / (I.y + P.y) of
/// its offset from the observer, across and in height, so the horizon is the row I.h above
/// the bottom. Points must lie in front of the observer (P.y > -I.y).
class prospettiva {
 public:
  int16_t pro_move;  ///< 0: each show sets its viewport and restores the whole screen
  int16_t minx;      ///< the rectangle's left column, in screen pixels
  int16_t miny;      ///< its top row
  int16_t maxx;      ///< its right column
  int16_t maxy;      ///< its bottom row
  int16_t deltay;    ///< maxy - miny, fixed at construction
  punto I;           ///< the observer, in world coordinates

  /// A projection onto the screen rectangle (mx, my)-(mx1, my1), stored as given, with the
  /// observer at (160, 170, 100).
  prospettiva(int16_t mx, int16_t my, int16_t mx1, int16_t my1);

  /// Places the observer: across at kx, ky in front of the picture plane, kh high.
  void osservatore(int16_t kx, int16_t ky, int16_t kh);

  /// Where P is seen, in pixels from the rectangle's top-left corner (the viewport show sets).
  punto2D pro(punto P) const {
    if (I.y == P.y) P.y += 0.0001;
    if (I.x == P.x) P.x += 0.0001;
    const double dx = I.x - P.x;
    punto2D result(0, 0);
    result.x = P.y / (I.y + P.y) * dx;
    result.y = (double(deltay) - I.h) + (I.h - P.h) * (dx - result.x) / dx;
    result.x = result.x + P.x;
    return result;
  }

  /// Plots P through the graphics library in its own colour: with pro_move 0 in the
  /// rectangle's viewport, clipped to it, else in the viewport in force.
  void show(punto P);

  /// Where asm_show plots P: its byte in the direct pixel window.
  uint16_t asm_offset(const punto& P) const {
    const punto2D real = pro(P);
    return pixel_offset(platform::truncate_to_int16(real.x), platform::truncate_to_int16(real.y));
  }

  /// Plots P straight into video memory: no viewport, no clipping, the address wraps.
  void asm_show(punto P) const { platform::poke(asm_offset(P), uint8_t(P.color)); }

  /// Draws L through the graphics library: with pro_move 0 in the rectangle's viewport and the
  /// segment's own colour, else in the viewport and the colour in force.
  void show(linea L);
};

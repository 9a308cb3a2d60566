#pragma once
// The perspective projector: a central projection from the observer I onto a screen
// rectangle, drawn through the graphics library or straight into video memory.

#include <cstdint>

#include "platform/machine/fpu.h"
#include "pro/pixel.h"
#include "pro/punto.h"

class prospettiva {
 public:
  int16_t pro_move;  // 0: each show sets its viewport and restores the whole screen
  int16_t minx, miny, maxx, maxy;
  int16_t deltay;  // maxy - miny, fixed at construction
  punto I;         // the observer

  prospettiva(int16_t mx, int16_t my, int16_t mx1, int16_t my1);

  void osservatore(int16_t kx, int16_t ky, int16_t kh);

  // Screen position of P relative to the rectangle's top-left corner.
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

  // Plots P through the graphics library in its own colour, clipped to the rectangle.
  void show(punto P);

  // Where asm_show plots P: its byte in the direct pixel window.
  uint16_t asm_offset(const punto& P) const {
    const punto2D real = pro(P);
    return pixel_offset(platform::truncate_to_int16(real.x), platform::truncate_to_int16(real.y));
  }

  // Plots P straight into video memory: no viewport, no clipping, the address wraps.
  void asm_show(punto P) const { platform::poke(asm_offset(P), uint8_t(P.color)); }

  void show(linea L);
};

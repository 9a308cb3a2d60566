#pragma once
/// @file
/// Drawn widgets: a framed bar, a raised button and the emblem badge. They draw through the
/// graphics library in fixed palette indices (greys with the generated palette), in the
/// current viewport, line style and text settings, and leave the current colour and the
/// solid fill colour changed as each one says. Coordinates are 16-bit viewport pixels.

#include <cstdint>

/// A black bar from (x1, y1) to (x2, y2), border included, framed by three rectangles:
/// colour 10 on the border, 15 one pixel in, 20 two pixels in. Leaves colour 20, fill 0.
void barra(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

/// A raised button from (x0, y0) to (x1, y1); y1 0 asks for the standard height, y0 + 14.
/// A blue frame (60), light top and left edges (21, 19), dark right and bottom edges (11,
/// 13), a mid-grey face (16), and `titolo` in 60 at (x0 + 4, y0 + 4), neither centred nor
/// cut. Leaves colour 60, fill 16.
void tasto(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* titolo);

/// The emblem badge, a disc of radius 12 centred 17 left of and 17 below (x, y); (0, 0) asks
/// for the standard point (640, 450), which puts it in the lower right corner of the
/// 640 x 480 screen. Leaves colour 8, fill 7.
void sibrot(int16_t x, int16_t y);

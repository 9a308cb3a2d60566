#pragma once
/// @file
/// The plot window: a framed rectangle on the 640 x 480 screen into which single points are
/// plotted, in the window's own pixels with y pointing up, or in world coordinates that the
/// window maps onto its rectangle.

#include <cstdint>

#include "pro/punto.h"

/// A plot window on the 640 x 480 screen: its rectangle in screen pixels, points in the
/// window's pixels (y up) or, after init_frattale, in world coordinates.
class pro_finestra {
 public:
  /// 0: show enters the window's viewport per point; else draw left it in force.
  int16_t pro_move = 0;
  int16_t frattale = 0;  ///< 1 once init_frattale has run: points are world coordinates
  int16_t minx;          ///< the left column, screen pixels, inclusive
  int16_t miny;          ///< the top row
  int16_t maxx;          ///< the right column
  int16_t maxy;          ///< the bottom row
  double fminx;          ///< the world x on the left column
  double fminy;          ///< the world y on the bottom row
  double fmaxx;          ///< the world x on the right column
  double fmaxy;          ///< the world y on the top row
  double kx = 0;         ///< window pixels per world unit across
  double ky = 0;         ///< window pixels per world unit up
  double ax = 0;         ///< kx * fminx
  double ay = 0;         ///< ky * fminy

  /// The rectangle (mx, my)-(mx1, my1), its left and top raised to 0 and its right and bottom
  /// lowered to 639 and 479; nothing else is checked.
  pro_finestra(int16_t mx, int16_t my, int16_t mx1, int16_t my1);

  /// World coordinates from now on: fx on the left column, fx1 on the right, fy on the bottom
  /// row, fy1 on the top. An exactly zero extent is widened by 1.
  void init_frattale(double fx, double fy, double fx1, double fy1);

  /// Hides the cursor, draws the frame and the background (colour 9) in the coordinates of the
  /// viewport in force, enters the window (kpro_move nonzero) or the whole screen, keeps
  /// kpro_move as pro_move and shows the cursor. Leaves the fill style solid colour 9.
  void draw(int16_t kpro_move);

  /// Fills the window with colour 1, leaving the fill style solid colour 1.
  void hide();

  /// Viewport the window (dove nonzero) or the whole 640 x 480 screen, clipping on.
  void go_in_out(int16_t dove);

  /// Plots P in its colour when it lies within 100 units around the extent measured from 0;
  /// y grows upward. A point whose pixel falls outside the 16-bit range is skipped.
  void show(punto2D P);
};

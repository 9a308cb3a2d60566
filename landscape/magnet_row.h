#pragma once
// One row of the magnet run: every sample of the row pulled by the magnet, and where and in
// which colour each is plotted. The samples of a row are independent of each other and of
// the screen, so the row is computed whole before any of it is drawn.

#include <cstdint>

#include "pro/prospettiva.h"

namespace land1 {

inline constexpr int kRow = 45;

struct Magnet {
  int16_t x, y;      // the grid point it hovers over, 0-44 each
  int16_t h;         // its level
  int16_t strength;  // mg
};

// What projecting a grid sample needs besides its height, worked out once for a projector
// by pro()'s own formulas: only the screen's y depends on the height.
struct GridProjection {
  explicit GridProjection(const prospettiva& view);

  prospettiva view;
  double top;                    // deltay - I.h
  double dx[kRow];               // column kx: I.x - P.x
  double slope[kRow][kRow];      // [ky][kx]: dx - result.x, before P.x is added
  int32_t screen_x[kRow][kRow];  // [ky][kx]: the truncated screen x
};

struct RowPlot {
  uint16_t offset[kRow];  // each sample's byte in the direct pixel window
  uint8_t color[kRow];
};

// Row ky of `land` (land[kx][ky] for every kx) under magnet m, by the program's formulas.
void magnet_row_scalar(const prospettiva& view, const Magnet& m, int16_t ky,
                       float (&land)[kRow][kRow], RowPlot& plot);
// The same, every bit, two samples at a time in SSE2 lanes where the processor has them.
void magnet_row(const GridProjection& grid, const Magnet& m, int16_t ky, float (&land)[kRow][kRow],
                RowPlot& plot);

}  // namespace land1

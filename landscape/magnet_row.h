#pragma once
// One row of the magnet run: every sample of the row pulled by the magnet, and where and in
// which colour each is plotted. The samples of a row are independent of each other and of
// the screen, so the row is computed whole before any of it is drawn, in the widest lanes
// the processor has.

#include <cstdint>

#include "landscape/height_field.h"
#include "pro/prospettiva.h"

namespace land1 {

struct Magnet {
  int16_t x, y;      // the grid point it hovers over, 0-44 each
  int16_t h;         // its level
  int16_t strength;  // mg
};

// What projecting a grid sample needs besides its height, worked out once for a projector
// by pro()'s own formulas: only the screen's y depends on the height. Rows are padded as the
// height field's are; the padding projects harmlessly and is never plotted.
struct GridProjection {
  explicit GridProjection(const prospettiva& view);

  prospettiva view;
  double top;                                    // deltay - I.h
  alignas(64) double dx[kLaneRow];               // column kx: I.x - P.x
  alignas(64) double reciprocal_dx[kLaneRow];    // 1 / dx, rounded
  alignas(64) double slope[kRow][kLaneRow];      // [ky][kx]: dx - result.x, before P.x is added
  alignas(64) int32_t screen_x[kRow][kLaneRow];  // [ky][kx]: the truncated screen x
};

struct RowPlot {
  alignas(64) uint16_t offset[kLaneRow];  // each sample's byte in the direct pixel window
  alignas(64) uint8_t color[kLaneRow];    // kx 0-44; the rest is padding
};

// A time step's plot: its rows one after the other in the order they are plotted, ky 44
// first, kRow samples each, and room for the last row's padding.
struct StepPlot {
  static constexpr int kSamples = kRow * kRow;
  alignas(64) uint16_t offset[kSamples + kLaneRow - kRow];
  alignas(64) uint8_t color[kSamples + kLaneRow - kRow];
};

// Row ky of `land` (land[kx][ky] for every kx) under magnet m, one sample after the other by
// the program's formulas.
void magnet_row_scalar(const prospettiva& view, const Magnet& m, int16_t ky, HeightField& land,
                       RowPlot& plot);

// The same, every bit, in the lanes chosen at start (see lanes.h).
void magnet_row(const GridProjection& grid, const Magnet& m, int16_t ky, HeightField& land,
                RowPlot& plot);

// A whole time step, rows ky 44 down to 0, in the chosen lanes. The rows of a step are
// independent of each other, so working them out before any is plotted lets the processor
// overlap one row's divisions with the next row's.
void magnet_step(const GridProjection& grid, const Magnet& m, HeightField& land, StepPlot& plot);

}  // namespace land1

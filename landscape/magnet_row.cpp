#include "landscape/magnet_row.h"

#include "landscape/land1.h"
#include "landscape/lane_rows.h"
#include "landscape/lanes.h"
#include "platform/machine/fpu.h"

namespace land1 {
namespace {

// One sample, as the program's formulas have it.
inline void magnet_sample(const prospettiva& view, const Magnet& m, int16_t kx, int16_t ky,
                          HeightField& land, RowPlot& plot) {
  const auto grid = int16_t((kx - m.x) * (kx - m.x) + (ky - m.y) * (ky - m.y));
  const double height = double(land[kx][ky]) - double(m.h);
  // A sample at the magnet's own point divides by exactly 0: valore becomes an infinity or
  // NaN, and the conversions below give it a defined colour and pixel.
  const double divisor = height * height + double(grid);
  const double valore = double(m.strength) / divisor;
  land[kx][ky] = platform::to_float32(double(land[kx][ky]) - valore);
  punto P1(double(int16_t(kx * 7)), double(int16_t(ky * 7)), -double(land[kx][ky]) * 50.0);
  P1.color = sample_color(P1.h);
  plot.offset[kx] = view.asm_offset(P1);
  plot.color[kx] = uint8_t(P1.color);
}

}  // namespace

GridProjection::GridProjection(const prospettiva& v)
    : view(v), top(double(v.deltay) - v.I.h), dx{}, reciprocal_dx{}, slope{}, screen_x{} {
  const punto& I = v.I;
  // The padding divides 0 by 1: finite, whatever the heights there.
  for (int kx = kRow; kx < kLaneRow; ++kx) dx[kx] = 1.0;
  for (int16_t ky = 0; ky < kRow; ++ky) {
    // pro() up to the height, in its order of operations.
    double y = double(int16_t(ky * 7));
    if (I.y == y) y += 0.0001;
    const double ratio = y / (I.y + y);
    for (int16_t kx = 0; kx < kRow; ++kx) {
      double x = double(int16_t(kx * 7));
      if (I.x == x) x += 0.0001;
      dx[kx] = I.x - x;
      const double rx = ratio * dx[kx];
      slope[ky][kx] = dx[kx] - rx;
      screen_x[ky][kx] = platform::truncate_to_int16(rx + x);
    }
  }
  for (int kx = 0; kx < kLaneRow; ++kx) reciprocal_dx[kx] = 1.0 / dx[kx];
}

void magnet_row_scalar(const prospettiva& view, const Magnet& m, int16_t ky, HeightField& land,
                       RowPlot& plot) {
  for (int16_t kx = 0; kx < kRow; ++kx) magnet_sample(view, m, kx, ky, land, plot);
}

void magnet_row(const GridProjection& g, const Magnet& m, int16_t ky, HeightField& land,
                RowPlot& plot) {
  row_in(chosen_lanes())(g, m, ky, 1, land, plot.offset, plot.color);
}

void magnet_step(const GridProjection& g, const Magnet& m, HeightField& land, StepPlot& plot) {
  row_in(chosen_lanes())(g, m, kRow - 1, kRow, land, plot.offset, plot.color);
}

namespace lane_rows {

void plot_exactly(uint64_t samples, const double* screen_y, const double* shade,
                  const int32_t* screen_x, uint16_t* offset, uint8_t* color) {
  for (int kx = 0; kx < kLaneRow; ++kx) {
    if (!(samples >> kx & 1)) continue;
    offset[kx] = pixel_offset(int16_t(screen_x[kx]), platform::truncate_to_int16(screen_y[kx]));
    color[kx] = uint8_t(platform::truncate_to_int16(shade[kx]));
  }
}

}  // namespace lane_rows
}  // namespace land1

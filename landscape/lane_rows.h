#pragma once
// The magnet row in each width of lanes, each in a file of its own compiled for its
// instructions, and what they share. Only lanes.cpp calls the rows, once it knows the
// processor has the instructions.

#include <cstdint>

#include "landscape/magnet_row.h"

namespace land1::lane_rows {

// Each is a RowFunction (lanes.h). Two lanes: SSE2, or wasm SIMD in the page.
void row_sse2(const GridProjection& g, const Magnet& m, int16_t ky_first, int rows,
              HeightField& land, uint16_t* offset, uint8_t* color);
void row_avx2(const GridProjection& g, const Magnet& m, int16_t ky_first, int rows,
              HeightField& land, uint16_t* offset, uint8_t* color);
void row_avx512(const GridProjection& g, const Magnet& m, int16_t ky_first, int rows,
                HeightField& land, uint16_t* offset, uint8_t* color);

// The samples whose 32-bit truncation of the screen's y or of the colour left the 32-bit range
// (or met -2^31 itself), set in `samples` by kx, plotted again by the exact conversions from
// their screen y and colour before truncation. A row calls it after its loop, which so has
// no call in it (a call would make the compiler keep the loop's constants in memory).
// Compiled for the baseline processor, so that the wide files call no shared inline code.
void plot_exactly(uint64_t samples, const double* screen_y, const double* shade,
                  const int32_t* screen_x, uint16_t* offset, uint8_t* color);

}  // namespace land1::lane_rows

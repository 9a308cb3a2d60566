#pragma once
// The magnet row in each width of lanes, each in a file of its own compiled for its
// instructions, and what they share. Only lanes.cpp calls the rows, once it knows the
// processor has the instructions.

#include <cstdint>

#include "landscape/magnet_row.h"

namespace land1::lane_rows {

// Two lanes: SSE2, or wasm SIMD in the page.
void row_sse2(const GridProjection& g, const Magnet& m, int16_t ky, HeightField& land,
              RowPlot& plot);
void row_avx2(const GridProjection& g, const Magnet& m, int16_t ky, HeightField& land,
              RowPlot& plot);
void row_avx512(const GridProjection& g, const Magnet& m, int16_t ky, HeightField& land,
                RowPlot& plot);

struct SamplePlot {
  uint16_t offset;
  uint8_t color;
};

// A sample's pixel and colour by the exact conversions, for the lanes whose 32-bit
// truncation of the screen's y or of the colour left the 32-bit range (or met -2^31 itself).
// Compiled for the baseline processor, so that the wide files call no shared inline code.
SamplePlot exact_plot(int32_t screen_x, double screen_y, double shade);

}  // namespace land1::lane_rows

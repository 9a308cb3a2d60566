#pragma once
// Which lanes the magnet rows run in: chosen once at start from what the processor reports,
// or narrower when LAND1_LANES asks (a diagnostic, so that every path can be run on one
// machine).

#include <cstdint>
#include <string>

#include "landscape/magnet_row.h"

namespace land1 {

// Narrowest to widest.
enum class Lanes : uint8_t { scalar, sse2, avx2, avx512 };

const char* lanes_name(Lanes lanes);

// The widest lanes both this build and this processor have.
Lanes widest_lanes();

// Rows ky_first, ky_first - 1, ... (`rows` of them) of `land` under a magnet: row i's kLaneRow
// pixel offsets and colours go to offset + i * kRow and color + i * kRow, so that its padding
// lanes land where the next row's first samples go, and are overwritten by them.
using RowFunction = void (*)(const GridProjection&, const Magnet&, int16_t ky_first, int rows,
                             HeightField&, uint16_t* offset, uint8_t* color);

// The rows in `lanes`; call only for lanes up to widest_lanes().
RowFunction row_in(Lanes lanes);

// The lanes LAND1_LANES names (`setting`; null or empty: the widest). Empty when they are
// used from now on; else the one-line reason they cannot be (an unknown name, or lanes
// wider than this processor's), and the lanes stay as they were.
std::string choose_lanes(const char* setting);

// The lanes magnet_row() runs in now.
Lanes chosen_lanes();

}  // namespace land1

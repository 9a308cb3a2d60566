#pragma once
// What the pixel encoders share: the picture scaled to its layout with the mouse cursor drawn
// in, the bookkeeping of what changed since the last frame shown, and the synchronized update
// that keeps a frame from showing half drawn.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/terminal/pixel_layout.h"
#include "platform/machine/geometry.h"
#include "platform/screenshot/screenshot.h"

namespace platform::terminal {

// `picture` at `size` by nearest pixel (the captures' scaling), with a small cross at mode
// pixel `pointer` when given, in white or black, whichever stands out.
Picture picture_at_size(const Picture& picture, Size size, std::optional<Point> pointer);

// The changed parts of `after` against `before` (pictures of the same size): one rectangle
// for each band of `band_height` rows (the first starting at row 0) in which any pixel
// differs, spanning the columns that changed, widened to multiples of `column_step`. Pictures
// of different sizes or palettes differ everywhere.
std::vector<Rect> changed_bands(const Picture& before, const Picture& after, int band_height,
                                int column_step);

// As changed_bands, but each band cut into tiles `tile_width` wide: the changed tiles, each
// run of neighbouring ones as one rectangle.
std::vector<Rect> changed_tiles(const Picture& before, const Picture& after, int band_height,
                                int tile_width);

// `body` as one synchronized update with the cursor saved and restored around it.
std::string synchronized(std::string_view body);

// The cursor to cell (col, row), both from 0.
std::string move_to_cell(int col, int row);

}  // namespace platform::terminal

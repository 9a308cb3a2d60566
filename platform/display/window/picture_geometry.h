#pragma once
// Where the picture goes in the window: its 4:3 size, the default zoom, the rectangle it
// fills with black borders around it, and the way back from window points to screen pixels.

#include "platform/machine/geometry.h"

namespace platform::window {

// The picture's size at zoom 1: as wide as the mode, 4:3 (320 x 200 gives 320 x 240); with
// `square` pixels, the mode's own size.
Size picture_size(Size mode, bool square = false);

// The largest whole zoom at which `picture` fits comfortably (with room for the window's
// frame and a margin) in the usable desktop area `desktop`; at least 1.
int default_zoom(Size picture, Size desktop);

// The largest whole zoom at which `picture` fits in `desktop` at all; at least 1.
int fitting_zoom(Size picture, Size desktop);

// The largest rectangle of the picture's aspect inside a `window` of that size, centred.
// When a whole zoom fills the window's width or height exactly, that zoom is used. With
// `whole_multiples`, only whole zooms (every pixel the same size) unless not even zoom 1 fits.
Rect picture_rect(Size picture, Size window, bool whole_multiples = false);

// The screen pixel under window point `p`, for a mode of `mode` size shown in `rect`;
// points in the borders give the nearest edge pixel.
Point window_point_to_pixel(const Rect& rect, Size mode, Point p);

}  // namespace platform::window

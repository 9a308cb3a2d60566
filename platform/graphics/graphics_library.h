#pragma once
/// @file
/// The graphics library as programs call it, under its historical names: modes, viewport,
/// colours and the drawing operations on video memory. Coordinates are viewport pixels unless
/// said otherwise; drawing is clipped to the viewport when its clip flag is set and always to
/// the screen. The platform's own queries are in graphics_queries.h.

#include <cstdint>

#include "platform/machine/graphics_state.h"

namespace platform {

inline constexpr int kDetect = 0;                 ///< initgraph's driver: ask the detection
inline constexpr int kGraphicsOk = 0;             ///< graphics result: no failure
inline constexpr int kGraphicsNotDetected = -2;   ///< graphics result: no driver detected
inline constexpr int kGraphicsInvalidMode = -10;  ///< graphics result: no such mode
inline constexpr int kGraphicsError = -11;        ///< graphics result: a call refused
inline constexpr int kEmptyFill = 0;              ///< fill pattern: colour 0
inline constexpr int kSolidFill = 1;              ///< fill pattern: the fill colour

/// Registers a driver of the given name with its detection function (which returns the mode
/// to use); returns the driver number that initgraph takes.
int installuserdriver(const char* name, int16_t (*detect)());

/// Starts graphics. *driver kDetect asks the installed driver's detection function for the
/// mode; otherwise *driver and *mode choose. Mode 0 is 320 x 200, mode 2 is 640 x 480, both
/// 256 colours. Clears video memory, loads the default colour registers, resets the state
/// (viewport the whole screen, clipping on, colour 255, solid fill in 255). `path` is where a
/// driver file would be looked for; the driver is built in.
void initgraph(int* driver, int* mode, const char* path);
/// Ends graphics: the display's picture closes (the window, the terminal's picture), and
/// a recording ends. Nothing when graphics are off.
void closegraph();

/// The viewport from (left, top) to (right, bottom), screen pixels, both corners inside;
/// `clip` nonzero clips drawing to it. The position moves to its (0, 0). Refused (state
/// unchanged, graphics_result kGraphicsError) when negative, inverted or off-screen.
void setviewport(int left, int top, int right, int bottom, int clip);
/// Fills the viewport with colour 0 and moves the position to (0, 0).
void clearviewport();

/// The colour index lines, outlines and text are drawn in.
void setcolor(int color);
/// The current colour index.
int getcolor();
/// The fill of bar and pieslice: pattern 0 fills with colour 0, every other pattern fills
/// solid in `color`.
void setfillstyle(int pattern, int color);

/// A line from viewport pixel (x1, y1) to (x2, y2) in the current colour, both ends drawn.
void line(int x1, int y1, int x2, int y2);
/// The outline from viewport pixel (left, top) to (right, bottom) in the current colour.
void rectangle(int left, int top, int right, int bottom);
/// The rectangle from viewport pixel (left, top) to (right, bottom) filled with the fill
/// colour, corners included, no outline.
void bar(int left, int top, int right, int bottom);
/// A sector of the disc of `radius` pixels about viewport pixel (x, y), angles in degrees counter-clockwise from
/// the right; 0 to 360 is the full disc. Filled, outlined in the current colour.
void pieslice(int x, int y, int start_angle, int end_angle, int radius);
/// Fills the 4-connected region around viewport pixel (x, y) with the fill colour, up to pixels of colour `border`.
void floodfill(int x, int y, int border);
/// Text in the 8 x 8 font, its top-left corner at viewport pixel (x, y), in the current colour.
void outtextxy(int x, int y, const char* text);

/// Sets viewport pixel (x, y) to `color`, whose low 8 bits count.
void putpixel(int x, int y, int color);

/// Sets colour register `index` (0-255) to red, green, blue levels 0-63; levels keep their
/// low 6 bits.
void setrgbpalette(int index, int red, int green, int blue);

}  // namespace platform

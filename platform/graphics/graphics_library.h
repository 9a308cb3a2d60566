#pragma once
// The graphics library as programs call it, under its historical names: modes, viewport,
// colours and the drawing operations on video memory. Coordinates are viewport pixels unless
// said otherwise; drawing is clipped to the viewport when its clip flag is set and always to
// the screen. The platform's own queries are in graphics_queries.h.

#include <cstdint>

#include "platform/machine/graphics_state.h"

namespace platform {

inline constexpr int kDetect = 0;
inline constexpr int kGraphicsOk = 0;
inline constexpr int kGraphicsNotDetected = -2;
inline constexpr int kGraphicsInvalidMode = -10;
inline constexpr int kGraphicsError = -11;
inline constexpr int kEmptyFill = 0;
inline constexpr int kSolidFill = 1;

// Registers a driver of the given name with its detection function (which returns the mode
// to use); returns the driver number that initgraph takes.
int installuserdriver(const char* name, int16_t (*detect)());

// Starts graphics. *driver kDetect asks the installed driver's detection function for the
// mode; otherwise *driver and *mode choose. Mode 0 is 320 x 200, mode 2 is 640 x 480, both
// 256 colours. Clears video memory, loads the default colour registers, resets the state
// (viewport the whole screen, clipping on, colour 255, solid fill in 255). `path` is where a
// driver file would be looked for; the driver is built in.
void initgraph(int* driver, int* mode, const char* path);
void closegraph();

// Refused (state unchanged, graphics_result kGraphicsError) when negative, inverted or off-screen.
void setviewport(int left, int top, int right, int bottom, int clip);
// Fills the viewport with colour 0 and moves the position to (0, 0).
void clearviewport();

void setcolor(int color);
int getcolor();
// Pattern 0 fills with colour 0, every other pattern fills solid.
void setfillstyle(int pattern, int color);

// Both end points drawn.
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
// Filled with the fill colour, corners included, no outline.
void bar(int left, int top, int right, int bottom);
// A sector of the disc of `radius` about (x, y), angles in degrees counter-clockwise from
// the right; 0 to 360 is the full disc. Filled, outlined in the current colour.
void pieslice(int x, int y, int start_angle, int end_angle, int radius);
// Fills the 4-connected region around (x, y) up to pixels of colour `border`.
void floodfill(int x, int y, int border);
// Text in the 8 x 8 font, its top-left corner at (x, y), in the current colour.
void outtextxy(int x, int y, const char* text);

// One pixel; the colour's low 8 bits count.
void putpixel(int x, int y, int color);

// One colour register at once; levels keep their low 6 bits.
void setrgbpalette(int index, int red, int green, int blue);

}  // namespace platform

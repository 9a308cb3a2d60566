#pragma once
// What the cube example shows: how far the cube is turned and where the eye stands, and the
// keys and mouse moves that change it.

#include <cstdint>

// World coordinates of the projection library: x across (screen pixels on the picture plane),
// y the depth behind the picture plane, h the height above the scene's bottom row.
struct View {
  int turn_xy = 30;         // degrees about the vertical through the cube's centre (x toward y)
  int turn_yh = 0;          // degrees of tilt, depth toward height
  int16_t eye_depth = 250;  // the eye's distance in front of the picture plane

  bool operator==(const View&) const = default;
};

inline constexpr int kTurnStep = 5;      // degrees a key turns
inline constexpr int16_t kEyeStep = 25;  // pixels a key moves the eye
inline constexpr int16_t kEyeNearest = 50;
inline constexpr int16_t kEyeFarthest = 1000;

// The view after a key: arrows or a/d turn about the vertical, up/down or w/s tilt, + and -
// move the eye farther back or nearer to the picture plane (from far, what lies behind the
// plane shows larger: + enlarges, - shrinks). `scan` is the scan code when `key` is 0 (a key with
// no character). Keys that mean nothing here leave the view as it is.
View after_key(View v, int key, int scan);

// The view after the mouse moved by (dx, dy) pixels with its left button down: one degree a
// pixel, across turning and up or down tilting.
View after_drag(View v, int dx, int dy);

// The pointer as one sample saw it: where, and whether its left button was down.
struct Pointer {
  int16_t x = 0, y = 0;
  bool down = false;
};

// The view after the sample `now` of the pointer, `last` being the one before (it becomes
// `now`): a drag turns the view from where the button is first seen down, wherever the pointer
// was before (a finger lands without moving there first), to where it is seen up again.
View after_pointer(View v, Pointer& last, Pointer now);

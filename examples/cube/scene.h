#pragma once
// The cube example's picture: a floor of squares and a cube turned in place above it, seen in
// perspective through the projection library, on the 320 x 200 screen.

#include "examples/cube/view.h"

// The scene's rectangle in screen pixels; the row of help text lies below it.
inline constexpr int16_t kSceneBottom = 187;

// Clears the scene's rectangle and draws the floor and the cube as `v` says.
void draw_scene(const View& v);

#pragma once
// The fractal that the plot example draws.

#include <cstdint>

// How many steps of z -> z^2 + c, from z = 0 with c = (cx, cy), keep |z| within 2, up to
// `limit` (which means the point counts as inside the set).
int16_t escape_steps(double cx, double cy, int16_t limit);

// The palette index for a point that escaped after `steps` of `limit`: black inside, else a
// ring of bright hues of the default colour registers.
int16_t escape_color(int16_t steps, int16_t limit);

#pragma once
// LAND1: a landscape of 45 x 45 height samples in perspective, deformed by magnets.

#include <cstdint>

#include "landscape/height_field.h"
#include "pro/pro.h"

namespace land1 {

extern prospettiva p;     // every sample is drawn through it, over the whole screen
extern HeightField land;  // the height field, land[kx][ky]
extern int16_t num_m;     // number of magnets
extern int16_t mg;        // strength of every magnet
extern int16_t time_m;    // activity time: sets the number of time steps of a magnet
extern int16_t min_h;     // least level of a magnet above the zero level
extern int16_t uscita;    // 1 ends the exit loop

// The program: start-up, dialogue, magnet run, exit loop.
void main();
void erase_land();
// The dialogue for the four run parameters, then the run.
void new_land();
// The magnet run; a key during it ends the program at once with status 0.
void move_land();
// (rand() * n) / 32768: 0..n-1 for n >= 1, 0 for n = 0 and -1, n+1..0 below.
int random(int n);
void randomize();

// The colour of a sample at height `h` (the drawn point's third coordinate).
inline int16_t sample_color(double h) { return platform::truncate_to_int16(h + 30.0); }

}  // namespace land1

#pragma once
// In-process access for tests: a fresh machine on the headless display, and the state
// that tests read and change.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/settings.h"

namespace platform::testing {

// Resets the whole machine (video memory, colour registers, graphics and console state,
// keyboard, counters) onto a fresh headless display with the given key script, and starts
// graphics in `mode` (0: 320 x 200, 2: 640 x 480); a negative mode leaves graphics off.
void start_machine(int mode = 0, std::vector<ScriptedKey> keys = {});

// Pixel (x, y) of the current mode, and the direct window byte at `offset`.
uint8_t pixel(int x, int y);
void set_pixel(int x, int y, uint8_t value);

// The console text written since start_machine.
const std::string& console_output();

// Integer input for read_int: these bytes, then the end of input.
void set_input(std::string input);

// A key waiting now.
void press_key(uint8_t key);

// Fix the clock at `seconds` for time().
void fix_clock(int64_t seconds);

}  // namespace platform::testing

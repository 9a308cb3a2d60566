#pragma once
// In-process access for tests: a fresh machine on the headless display, and the state that
// tests read and change. Only test programs link this.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/mouse_state.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/speaker_output.h"

namespace platform::test_access {

// A fresh machine (video memory, colour registers, graphics and console state, keyboard,
// counters, vectors, a freshly loaded mouse driver logging its calls) on a fresh headless
// display with the given key script, and graphics started in `mode` (0: 320 x 200, 2:
// 640 x 480); a negative mode leaves graphics off.
void start_machine(int mode = 0, std::vector<ScriptedKey> keys = {});

// A fresh machine as start_machine(-1) makes it, on the display `settings` name; false when
// that display cannot be used here.
bool start_machine_on(Settings settings);

// Pixel (x, y) of the current mode.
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

// The mouse, which nothing else moves on the headless display. Positions are the driver's
// own units (horizontally twice the pixels in the 320-wide mode) and ignore its limits.
void move_mouse(int16_t x, int16_t y);
// Button 0 left, 1 right, 2 middle goes down or up at the mouse's position.
void set_mouse_button(int button, bool down);
// No driver from now on: interrupt 33h leaves the registers unchanged.
void uninstall_mouse_driver();
// The interrupt 33h calls, registers in and out, since start_machine or the last clear.
const std::vector<MouseCall>& mouse_calls();
void clear_mouse_calls();

// The speaker's changes since start_machine, oldest first (the first 65536 of them).
const std::vector<SpeakerChange>& speaker_log();

// Graphics started in `mode` as start_machine does it.
void start_graphics(int mode);

}  // namespace platform::test_access

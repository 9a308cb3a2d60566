#pragma once
// The emulated PC: video memory, colour registers, the activity counters, the graphics
// state, the text cursor, the key queue, the mouse driver, the interrupt vectors, the random
// state and the clock, all in one Machine. The hot paths (a pixel store, the draw counter)
// are inline on it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/cpu_registers.h"
#include "platform/machine/frame_view.h"
#include "platform/machine/graphics_state.h"
#include "platform/machine/mouse_state.h"
#include "platform/machine/surface.h"

namespace platform {

class IntegerReader;

// Large enough for the biggest mode (640 x 480); the direct pixel window is its first 64 KiB.
inline constexpr std::size_t kVideoMemoryBytes = 640 * 480;
inline constexpr std::size_t kPixelWindowBytes = 65536;

// One byte of video memory. Not a character type, so that a store to the screen cannot alias
// anything else: the counters and the program's own values stay in registers across the hot
// path's pixel stores. Whatever reads or writes the memory as bytes does so through
// video_bytes().
enum class Pixel : uint8_t {};

struct Activity {
  // Every change to what the screen shows counts one: a single pixel write, or one other
  // drawing operation (fill, line, glyph, clear, colour register).
  uint64_t draws = 0;
  // The part of `draws` that were not single-pixel writes, so that pacing counts pixels only.
  uint64_t unpaced = 0;
  // service() runs when `draws` reaches this; set to 0 to have it run at the next draw.
  uint64_t service_at = 0;
  // Keyboard polls so far, counted from 1.
  uint64_t polls = 0;
  // The slow poll path runs when `polls` reaches this; 0 forces it (a key is waiting).
  uint64_t poll_service_at = 0;
  // `draws` as the previous poll saw it: equal at the next poll means the program is waiting.
  uint64_t draws_at_poll = UINT64_MAX;
};

struct TextCursor {
  int column = 0, row = 0;  // from 0
};

// Text cells of the biggest mode (640 x 480 in 8 x 8 cells).
inline constexpr std::size_t kTextCells = (640 / 8) * (480 / 8);

struct ConsoleState {
  std::shared_ptr<IntegerReader> reader;   // made at the first integer read
  std::optional<bool> stdout_is_terminal;  // asked once
  bool capture = false;                    // text collected instead of written (tests)
  std::string captured;
  std::optional<std::string> test_input;  // integer input instead of the real sources
  bool line_editing = false;              // the line editor waits for keys
  // The integer input given beforehand (LAND1_ANSWERS), and how many of them were used.
  std::optional<std::vector<int16_t>> answers;
  std::size_t answers_used = 0;
  // The byte the console last wrote into each text cell, row by row at the mode's columns, 0
  // where it wrote none; the screen may have been cleared or drawn over since.
  uint8_t cells[kTextCells] = {};
};

// A key byte the program saw, counted as waiting just before keyboard poll `poll`.
struct SeenKey {
  uint64_t poll;
  uint8_t byte;
};

// What the program took from outside itself, for the run's recipe.
struct InputLog {
  std::vector<SeenKey> keys;
  std::size_t queued_seen = 0;   // bytes at the key queue's front already in `keys`
  std::optional<int64_t> clock;  // what time() returned first
  bool clock_varied = false;     // time() returned another value later
  bool read_attempted = false;
  std::vector<int16_t> answers;  // the integers read
  // Draws of typed input's echo: how input comes depends on the display, so a moment of the
  // run counts the other draws only.
  uint64_t echo_draws = 0;
  bool echoing = false;
  uint64_t echo_from = 0;  // the draw count as the echo under way began

  // The program's own draws among `draws` so far: a moment the same on every display.
  uint64_t program_draws(uint64_t draws) const {
    return (echoing ? echo_from : draws) - echo_draws;
  }
};

// Where the program took two random numbers or more with nothing drawn in between, after
// drawing: the moments (program draws) a player marks on its timeline (each of LAND1's
// magnets is placed so; a lone number is a loop's test). At most this many.
inline constexpr std::size_t kMostRandomMoments = 65536;
struct RandomMoments {
  std::vector<uint64_t> moments;
  uint64_t draws_at_last = UINT64_MAX;  // the draw count at the last random number
  int taken_there = 0;                  // numbers taken at that count
};

struct Machine {
  Activity activity;
  // Not cleared by the constructor: the one machine's memory is zero from the start, and its
  // pages are touched only when drawn on (a start that cleared them all would fault in 300 KB).
  // reboot_machine() and a mode set clear it with clear_video_memory().
  alignas(64) Pixel video_memory[kVideoMemoryBytes];
  uint8_t dac[256][3] = {};  // colour registers: red, green, blue levels 0-63
  GraphicsState graphics;
  TextCursor text_cursor;
  std::deque<uint8_t> keys;  // code page 437 bytes waiting; 0 and a scan code for the others
  MouseState mouse;
  InterruptHandler vectors[256] = {};
  bool vectors_loaded = false;  // the resident servers go in at the first interrupt
  uint32_t random_next = 1;
  std::optional<int64_t> clock;  // fixed seconds for time(); empty: the real clock
  int64_t clock_held = 0;        // seconds the PC stood paused: the real clock less these
  ConsoleState console;
  InputLog input_log;
  RandomMoments random_moments;

  // Video memory as plain bytes.
  uint8_t* video_bytes() { return reinterpret_cast<uint8_t*>(video_memory); }
  const uint8_t* video_bytes() const { return reinterpret_cast<const uint8_t*>(video_memory); }
  // The current mode's pixels to draw into.
  Surface screen() { return {video_bytes(), {graphics.width, graphics.height}}; }
  // What the screen shows now (serial 0).
  FrameView frame() const {
    FrameView f;
    f.size = {graphics.width, graphics.height};
    f.pixels = video_bytes();
    f.dac = dac;
    f.cursor = mouse.cursor();
    f.mouse_in_use = mouse.in_use;
    f.text_cell = {text_cursor.column, text_cursor.row};
    f.line_editing = console.line_editing;
    f.console_cells = console.cells;
    return f;
  }
};

// The one machine.
extern Machine machine;

// Switches the machine off and on: every part back in its start state.
void reboot_machine();

// All of video memory to 0. The pages no one drew on since stay untouched: whole pages go back
// to the system, which hands out zero pages when they are next drawn on.
void clear_video_memory();

// Pacing, display presentation and signal checks; runs every few thousand draws or so.
[[gnu::cold]] void service();

// A single-pixel write happened.
inline void note_pixel() {
  if (++machine.activity.draws >= machine.activity.service_at) service();
}

// Some other change to the screen happened (not paced).
inline void note_draw() {
  ++machine.activity.unpaced;
  note_pixel();
}

// Store one byte into the direct pixel window.
inline void poke(uint16_t offset, uint8_t value) {
  machine.video_memory[offset] = Pixel(value);
  note_pixel();
}

inline uint8_t peek(uint16_t offset) { return uint8_t(machine.video_memory[offset]); }

// Sets one colour register; levels keep their low 6 bits.
void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace platform

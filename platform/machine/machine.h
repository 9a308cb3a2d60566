#pragma once
// The emulated PC's video hardware: one byte array of video memory, the 256 colour
// registers, and the activity counters through which every drawing path tells the rest of
// the platform that the screen changed. The hot paths (a pixel store, a keyboard poll) are
// inline and touch only these globals.

#include <cstddef>
#include <cstdint>

namespace platform {

// Large enough for the biggest mode (640 x 480); the direct pixel window is its first 64 KiB.
inline constexpr std::size_t kVideoMemoryBytes = 640 * 480;
inline constexpr std::size_t kPixelWindowBytes = 65536;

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

extern Activity activity;
alignas(64) extern uint8_t video_memory[kVideoMemoryBytes];
// Colour registers: red, green, blue levels 0-63.
extern uint8_t dac[256][3];

// Pacing, display presentation and signal checks; runs every few thousand draws or so.
[[gnu::cold]] void service();

// A single-pixel write happened.
inline void note_pixel() {
  if (++activity.draws >= activity.service_at) service();
}

// Some other change to the screen happened (not paced).
inline void note_draw() {
  ++activity.unpaced;
  note_pixel();
}

// Store one byte into the direct pixel window.
inline void poke(uint16_t offset, uint8_t value) {
  video_memory[offset] = value;
  note_pixel();
}

inline uint8_t peek(uint16_t offset) { return video_memory[offset]; }

// Sets one colour register; levels keep their low 6 bits.
void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace platform

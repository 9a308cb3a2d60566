/*
 * Emulates an interrupt 33h mouse driver on the state kept in the machine. The runtime reports
 * pointer moves, button changes and mode changes, and the program reads the results back through
 * registers when it calls the interrupt. Moves are not queued: the program sees the latest
 * position, plus counts and last event positions for each button. Positions are in driver units,
 * so a mode change must arrive before pixels of that mode are converted.
 */
#include "platform/mouse_driver/mouse_driver.h"

#include <algorithm>

#include "platform/machine/machine.h"

namespace platform {
namespace {

using Driver = MouseState;
using Button = MouseButton;
constexpr int kButtons = kMouseButtons;

Driver& driver() { return machine.mouse; }

// std::clamp needs lo <= hi, which set_limits() keeps by sorting; the value is clamped before it
// is narrowed to 16 bits.
int16_t clamp16(long v, int16_t lo, int16_t hi) { return int16_t(std::clamp<long>(v, lo, hi)); }

void keep_inside_limits(Driver& d) {
  d.x = clamp16(d.x, d.min_x, d.max_x);
  d.y = clamp16(d.y, d.min_y, d.max_y);
}

void set_full_screen_limits(Driver& d) {
  d.min_x = 0;
  d.max_x = int16_t(d.width * d.scale() - 1);
  d.min_y = 0;
  d.max_y = int16_t(d.height - 1);
}

// Functions 0000h and 0021h: the state of a freshly loaded driver; the buttons stay as the
// hand holds them.
void reset(Driver& d) {
  // The centre is worked out from these limits, so they come first: a maximum of 639 gives x =
  // 320.
  set_full_screen_limits(d);
  d.x = int16_t((d.max_x + 1) / 2);
  d.y = int16_t((d.max_y + 1) / 2);
  d.hide = -1;
  for (Button& b : d.buttons) b = Button{.down = b.down};
}

// Bit i stands for button i: buttons 0 and 2 held give 5.
uint16_t button_state(const Driver& d) {
  uint16_t state = 0;
  for (int i = 0; i < kButtons; ++i)
    if (d.buttons[i].down) state = uint16_t(state | (1u << i));
  return state;
}

// 0005h / 0006h: the state word, then for button BX its count (cleared here) and the
// position of its last such event. A button the driver has not reports nothing.
void report_events(Driver& d, Registers& r, bool presses) {
  const uint16_t which = r.bx;
  r.ax = button_state(d);
  if (which >= kButtons) {
    r.bx = r.cx = r.dx = 0;
    return;
  }
  Button& b = d.buttons[which];
  int16_t& count = presses ? b.presses : b.releases;
  r.bx = uint16_t(count);
  r.cx = uint16_t(presses ? b.press_x : b.release_x);
  r.dx = uint16_t(presses ? b.press_y : b.release_y);
  count = 0;
}

// The two bounds may come in either order: 200 and 50 become 50 to 200.
void set_limits(int16_t& lo, int16_t& hi, uint16_t a, uint16_t b) {
  lo = int16_t(std::min(int16_t(a), int16_t(b)));
  hi = int16_t(std::max(int16_t(a), int16_t(b)));
}

void serve(Driver& d, Registers& r) {
  switch (r.ax) {
    case 0x0000:
    case 0x0021:
      reset(d);
      d.in_use = true;
      r.ax = 0xFFFF;
      r.bx = kButtons;
      break;
    case 0x0001:
      // Hides nest: two from 0 leave -2 and need two shows; shows at 0 are not saved up.
      if (d.hide < 0) ++d.hide;
      break;
    case 0x0002:
      if (d.hide > INT16_MIN) --d.hide;
      break;
    case 0x0003:
      r.bx = button_state(d);
      r.cx = uint16_t(d.x);
      r.dx = uint16_t(d.y);
      break;
    case 0x0004:
      d.x = int16_t(r.cx);
      d.y = int16_t(r.dx);
      keep_inside_limits(d);
      break;
    case 0x0005:
      report_events(d, r, true);
      break;
    case 0x0006:
      report_events(d, r, false);
      break;
    case 0x0007:
      set_limits(d.min_x, d.max_x, r.cx, r.dx);
      keep_inside_limits(d);
      break;
    case 0x0008:
      set_limits(d.min_y, d.max_y, r.cx, r.dx);
      keep_inside_limits(d);
      break;
    default:
      break;  // not ours: registers unchanged
  }
}

}  // namespace

void mouse_interrupt(Registers& regs) {
  Driver& d = driver();
  const Registers in = regs;
  serve(d, regs);
  if (d.log) d.calls.push_back({in, regs});
}

void mouse_video_mode_set(int width, int height) {
  Driver& d = driver();
  d.width = width;
  d.height = height;
  set_full_screen_limits(d);
  keep_inside_limits(d);
}

void mouse_moved_to_pixel(Point pixel) {
  Driver& d = driver();
  // Pixel 20000 in a 320-wide mode becomes 40000, which stops at max_x instead of wrapping
  // negative.
  d.x = clamp16(long(pixel.x) * d.scale(), d.min_x, d.max_x);
  d.y = clamp16(pixel.y, d.min_y, d.max_y);
}

void mouse_button_changed(int button, bool down) {
  Driver& d = driver();
  if (button < 0 || button >= kButtons) return;
  Button& b = d.buttons[button];
  // A repeated report of the same state is dropped, so it adds no count and leaves the recorded
  // position alone.
  if (b.down == down) return;
  b.down = down;
  // Counts stop at the top rather than turn negative.
  if (down) {
    if (b.presses < INT16_MAX) ++b.presses;
    b.press_x = d.x;
    b.press_y = d.y;
  } else {
    if (b.releases < INT16_MAX) ++b.releases;
    b.release_x = d.x;
    b.release_y = d.y;
  }
}

bool mouse_cursor_shown() { return driver().hide == 0; }

Point mouse_cursor_pixel() { return driver().pixel(); }

}  // namespace platform

/*
 * Rebuilds the global machine state around a fresh headless display and gives tests a way to read
 * and change it. start_machine() installs the display, clears memory and state, then starts
 * graphics; the other functions work on what it left. Pixels are read and written directly in
 * video_memory, while console, clock and mouse position go through testing_hooks.
 */
#include "platform/testing/testing.h"

#include <cstring>

#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/display/headless/headless_display.h"
#include "platform/graphics/graphics_library.h"
#include "platform/graphics/graphics_state.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/crt.h"
#include "platform/runtime/runtime.h"

namespace platform::testing {

void start_machine(int mode, std::vector<ScriptedKey> keys) {
  Settings s;
  s.video = Video::headless;
  // The settings take a copy because the same script is moved into the display on the next line,
  // which leaves `keys` unspecified.
  s.keys = keys;
  testing_hooks::install(std::make_unique<HeadlessDisplay>(std::move(keys)), s);
  activity = Activity{};
  std::memset(video_memory, 0, sizeof video_memory);
  std::memset(dac, 0, sizeof dac);
  // Replacing the whole graphics state must come before initgraph below, or it would wipe out the
  // mode just started.
  graphics_state() = GraphicsState{};
  reset_text_cursor();
  clear_keys();
  testing_hooks::capture_console(true);
  testing_hooks::set_console_input("");
  testing_hooks::set_clock(nullptr);
  // A fixed seed makes each test start from the same random sequence.
  srand(1);
  testing_hooks::reset_mouse_driver(true);
  if (mode >= 0) {
    int driver = mode == 0 ? kDetect : 10, m = mode;
    initgraph(&driver, &m, "");
  }
}

uint8_t pixel(int x, int y) {
  // Rows follow one another without gaps: at width 320, pixel (5, 2) is byte 2 * 320 + 5 = 645.
  // Nothing is range-checked, so an x equal to the width reads the next row's first pixel.
  return video_memory[std::size_t(y) * std::size_t(graphics_state().width) + std::size_t(x)];
}

void set_pixel(int x, int y, uint8_t value) {
  video_memory[std::size_t(y) * std::size_t(graphics_state().width) + std::size_t(x)] = value;
}

const std::string& console_output() { return testing_hooks::console_text(); }

void set_input(std::string input) { testing_hooks::set_console_input(std::move(input)); }

void press_key(uint8_t key) { push_key(key); }

void fix_clock(int64_t seconds) { testing_hooks::set_clock(&seconds); }

void move_mouse(int16_t x, int16_t y) { testing_hooks::set_mouse_position(x, y); }

void set_mouse_button(int button, bool down) { mouse_button_changed(button, down); }

void uninstall_mouse_driver() { set_interrupt_handler(0x33, nullptr); }

const std::vector<MouseCall>& mouse_calls() { return testing_hooks::mouse_calls(); }

void clear_mouse_calls() { testing_hooks::clear_mouse_calls(); }

const std::vector<SpeakerChange>& speaker_log() {
  static const std::vector<SpeakerChange> none;
  // The cast gives null for any other kind of display, and the empty static log is returned
  // instead.
  const auto* headless = dynamic_cast<const HeadlessDisplay*>(&display());
  return headless ? headless->speaker_log() : none;
}

}  // namespace platform::testing

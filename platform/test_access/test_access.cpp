/*
 * Boots a machine for a test, then reads and changes the global `machine` directly.
 * start_machine_on() has to run first, since it reboots that state and switches on the console
 * capture and mouse log that console_output() and mouse_calls() return. Key presses and mouse
 * buttons go through the keyboard and driver functions instead of the fields.
 */
#include "platform/test_access/test_access.h"

#include <memory>

#include "platform/bios/registers.h"
#include "platform/console/keyboard.h"
#include "platform/graphics/graphics_library.h"
#include "platform/machine/machine.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/runtime.h"

namespace platform::test_access {

bool start_machine_on(Settings settings) {
  reboot_machine();
  // A failed start returns here, with the machine rebooted but capture and mouse log not switched
  // on.
  if (!start_runtime(std::move(settings))) return false;
  machine.console.capture = true;
  machine.console.test_input = "";
  machine.mouse.log = true;
  return true;
}

void start_machine(int mode, std::vector<ScriptedKey> keys) {
  Settings s;
  s.video = "headless";
  s.keys = std::move(keys);
  start_machine_on(s);
  if (mode >= 0) start_graphics(mode);
}

void start_graphics(int mode) {
  // Mode 0 asks for detection, while any other mode goes to driver 10 unchanged. initgraph takes
  // both by address, hence the local copies.
  int driver = mode == 0 ? kDetect : 10, m = mode;
  initgraph(&driver, &m, "");
}

uint8_t pixel(int x, int y) { return machine.screen().at({x, y}); }

void set_pixel(int x, int y, uint8_t value) { machine.screen().at({x, y}) = value; }

const std::string& console_output() { return machine.console.captured; }

void set_input(std::string input) {
  machine.console.test_input = std::move(input);
  // Resetting the reader together with the text makes reading begin at the new bytes.
  machine.console.reader.reset();
}

void press_key(uint8_t key) { push_key(key); }

void fix_clock(int64_t seconds) { machine.clock = seconds; }

// Writes the position only and reports no event. In the 320-wide mode x = 200 is pixel column 100.
void move_mouse(int16_t x, int16_t y) {
  machine.mouse.x = x;
  machine.mouse.y = y;
}

void set_mouse_button(int button, bool down) { mouse_button_changed(button, down); }

void uninstall_mouse_driver() { set_interrupt_handler(0x33, nullptr); }

const std::vector<MouseCall>& mouse_calls() { return machine.mouse.calls; }

void clear_mouse_calls() { machine.mouse.calls.clear(); }

const std::vector<SpeakerChange>& speaker_log() {
  // Static, so the reference stays valid after the return when the output keeps no log.
  static const std::vector<SpeakerChange> none;
  const auto* logged = dynamic_cast<const LoggedSpeaker*>(speaker_output());
  return logged ? logged->log() : none;
}

}  // namespace platform::test_access

#include "platform/bios/registers.h"
#include "platform/bios/video_bios.h"
#include "platform/mouse_driver/mouse_driver.h"

namespace platform {
namespace {

InterruptHandler* table() {
  static InterruptHandler handlers[256] = {};
  static bool ready = false;
  if (!ready) {
    handlers[0x10] = video_bios;
    handlers[0x33] = mouse_interrupt;  // the resident mouse driver
    ready = true;
  }
  return handlers;
}

}  // namespace

void int86(uint8_t number, Registers& regs) {
  if (InterruptHandler h = table()[number]) h(regs);
}

InterruptHandler set_interrupt_handler(uint8_t number, InterruptHandler handler) {
  InterruptHandler old = table()[number];
  table()[number] = handler;
  return old;
}

}  // namespace platform

/*
 * Dispatches software interrupts through the machine's vector table, which vectors() fills on
 * first use. Installing a handler goes through vectors() too, so that later default loading cannot
 * overwrite one set before the first int86.
 */
#include "platform/bios/registers.h"
#include "platform/bios/video_bios.h"
#include "platform/machine/machine.h"
#include "platform/mouse_driver/mouse_driver.h"

namespace platform {
namespace {

InterruptHandler* vectors() {
  if (!machine.vectors_loaded) {
    machine.vectors[0x10] = video_bios;
    machine.vectors[0x33] = mouse_interrupt;  // the resident mouse driver
    machine.vectors_loaded = true;
  }
  return machine.vectors;
}

}  // namespace

void int86(uint8_t number, Registers& regs) {
  if (InterruptHandler h = vectors()[number]) h(regs);
}

InterruptHandler set_interrupt_handler(uint8_t number, InterruptHandler handler) {
  InterruptHandler old = vectors()[number];
  vectors()[number] = handler;
  return old;
}

}  // namespace platform

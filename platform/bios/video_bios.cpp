/*
 * Moves one colour register between the machine's DAC and DX and CX, selected by the whole of AX;
 * only BX's low byte counts, so 0101h means register 1.
 */
#include "platform/bios/video_bios.h"

#include "platform/machine/machine.h"

namespace platform {

void video_bios(Registers& r) {
  const uint8_t index = uint8_t(r.bx);
  switch (r.ax) {
    case 0x1010:
      set_dac(index, Registers::high(r.dx), Registers::high(r.cx), Registers::low(r.cx));
      break;
    case 0x1015:
      Registers::set_high(r.dx, machine.dac[index][0]);
      Registers::set_high(r.cx, machine.dac[index][1]);
      Registers::set_low(r.cx, machine.dac[index][2]);
      break;
    default:
      break;
  }
}

}  // namespace platform

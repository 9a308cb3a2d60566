#include "platform/machine/machine.h"

#include <memory>

#include "platform/machine/host.h"

namespace platform {

Machine machine;

void reboot_machine() {
  std::destroy_at(&machine);
  std::construct_at(&machine);
}

void service() { host().service(); }

void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  machine.dac[index][0] = red & 63;
  machine.dac[index][1] = green & 63;
  machine.dac[index][2] = blue & 63;
  note_draw();
}

}  // namespace platform

#include "platform/machine/machine.h"

namespace platform {

Activity activity;
alignas(64) uint8_t video_memory[kVideoMemoryBytes];
uint8_t dac[256][3];

void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  dac[index][0] = red & 63;
  dac[index][1] = green & 63;
  dac[index][2] = blue & 63;
  note_draw();
}

}  // namespace platform

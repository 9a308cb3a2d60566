#pragma once
// The video BIOS: the colour register services of interrupt 10h.
#include "platform/bios/registers.h"

namespace platform {

// Interrupt 10h, the colour register services: AX 1010h sets register BX to DH, CH, CL
// (red, green, blue); AX 1015h reads register BX into DH, CH, CL. Other functions do nothing.
void video_bios(Registers& regs);

}  // namespace platform

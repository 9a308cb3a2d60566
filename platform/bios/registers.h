#pragma once
/// @file
/// The software interrupt call, as programs make it.

#include <cstdint>

#include "platform/machine/cpu_registers.h"

namespace platform {

/// Serves software interrupt `number` with `regs` in and out. An interrupt nobody serves
/// leaves the registers unchanged, as an empty vector's IRET would.
void int86(uint8_t number, Registers& regs);

/// Installs the server of an interrupt (null removes it); returns the previous one.
InterruptHandler set_interrupt_handler(uint8_t number, InterruptHandler handler);

}  // namespace platform

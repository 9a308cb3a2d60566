#pragma once
/// @file
/// The CPU registers that a software interrupt passes, and the type of an interrupt's server.

#include <cstdint>

namespace platform {

/// The 16-bit registers an interrupt takes and gives back.
struct Registers {
  uint16_t ax = 0;  ///< AX: the function number going in, mostly
  uint16_t bx = 0;  ///< BX
  uint16_t cx = 0;  ///< CX
  uint16_t dx = 0;  ///< DX
  uint16_t si = 0;  ///< SI
  uint16_t di = 0;  ///< DI

  /// The high byte of r (AH of AX, ...).
  static uint8_t high(uint16_t r) { return uint8_t(r >> 8); }
  /// The low byte of r (AL of AX, ...).
  static uint8_t low(uint16_t r) { return uint8_t(r); }
  /// Sets the high byte of r to v.
  static void set_high(uint16_t& r, uint8_t v) { r = uint16_t((r & 0x00FF) | (v << 8)); }
  /// Sets the low byte of r to v.
  static void set_low(uint16_t& r, uint8_t v) { r = uint16_t((r & 0xFF00) | v); }
};

/// The server of a software interrupt: it reads and writes the registers.
using InterruptHandler = void (*)(Registers& regs);

}  // namespace platform

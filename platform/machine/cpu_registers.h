#pragma once
// The CPU registers that a software interrupt passes, and the type of an interrupt's server.

#include <cstdint>

namespace platform {

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;

  static uint8_t high(uint16_t r) { return uint8_t(r >> 8); }
  static uint8_t low(uint16_t r) { return uint8_t(r); }
  static void set_high(uint16_t& r, uint8_t v) { r = uint16_t((r & 0x00FF) | (v << 8)); }
  static void set_low(uint16_t& r, uint8_t v) { r = uint16_t((r & 0xFF00) | v); }
};

using InterruptHandler = void (*)(Registers& regs);

}  // namespace platform

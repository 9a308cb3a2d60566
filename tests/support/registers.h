#pragma once
// Registers compared and printed whole in test expectations.

#include <ostream>

#include "platform/bios/registers.h"

namespace platform {

inline bool operator==(const Registers& a, const Registers& b) {
  return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.si == b.si &&
         a.di == b.di;
}

inline std::ostream& operator<<(std::ostream& os, const Registers& r) {
  return os << std::hex << "{ax " << r.ax << " bx " << r.bx << " cx " << r.cx << " dx " << r.dx
            << " si " << r.si << " di " << r.di << "}" << std::dec;
}

}  // namespace platform

namespace land1_test {

// AX to DX as given, SI and DI 0.
inline platform::Registers regs(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  platform::Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  return r;
}

}  // namespace land1_test

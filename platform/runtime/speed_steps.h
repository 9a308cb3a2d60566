#pragma once
// The speeds the hot keys step through: halving down to 625 pixels a second, doubling up to
// full speed (0), where a whole run would take less than a frame's time anyway.

#include <cstdint>

namespace platform {

inline constexpr uint64_t kSlowestSpeed = 625;
inline constexpr uint64_t kFastestPacedSpeed = 625ULL << 11;  // 1 280 000

constexpr uint64_t slower_speed(uint64_t speed) {
  if (speed == 0) return kFastestPacedSpeed;
  if (speed <= kSlowestSpeed) return speed;  // set slower still by LAND1_SPEED: kept
  return speed / 2 < kSlowestSpeed ? kSlowestSpeed : speed / 2;
}

constexpr uint64_t faster_speed(uint64_t speed) {
  if (speed == 0 || speed > kFastestPacedSpeed / 2) return 0;
  return speed * 2;
}

}  // namespace platform

#pragma once
/// @file
/// The few C run-time pieces whose DOS behaviour programs rely on, in the platform's own
/// namespace (the C library's functions stay as they are).

#include <cstdint>
#include <ctime>

namespace platform {

inline constexpr int kRandMax = 32767;  ///< the largest value rand gives

/// 0..32767, from next = next * 1103515245 + 12345 (32-bit), result (next / 65536) % 32768.
int rand();
/// Starts rand's sequence at `seed`.
void srand(unsigned seed);

/// Seconds of the real clock, or of the machine's fixed clock (LAND1_CLOCK) when that is set.
/// Also stored in *t if given.
std::time_t time(std::time_t* t = nullptr);

}  // namespace platform

// The magnet run as a plain program, to time side by side with the whole LAND1 process:
// reads the four answers from standard input, seeds from LAND1_CLOCK as LAND1 does, runs the
// plain loop and prints the samples drawn and a checksum of the screen.

#include <cstdio>
#include <cstdlib>

#include "bench/plain_magnet_loop.h"

namespace {

float land[45][45];
alignas(64) uint8_t screen[65536];

}  // namespace

int main() {
  plain_loop::Answers a{};
  if (std::scanf("%d %d %d %d", &a.magnets, &a.strength, &a.time, &a.distance) != 4) {
    std::fprintf(stderr, "plain_land1: four whole numbers expected on standard input\n");
    return 2;
  }
  const char* clock = std::getenv("LAND1_CLOCK");
  const auto seed = uint16_t(clock ? std::strtoll(clock, nullptr, 10) : 0);
  const uint64_t samples = plain_loop::move_land(a, seed, land, screen);
  uint32_t sum = 2166136261u;  // FNV-1a
  for (uint8_t b : screen) sum = (sum ^ b) * 16777619u;
  std::printf("%llu samples, screen %08x\n", static_cast<unsigned long long>(samples), sum);
  return 0;
}

// The runtime's pacing of single-pixel writes and its answer to a program that only waits.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/console/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "platform/test_access/test_access.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(Pacing, EverySpeedFromOneIsPaced) {
  // Slow speeds take a whole pacing step per pixel or more; none may be skipped.
  const struct { uint64_t speed, pixels; } cases[] = {{1, 2}, {7, 8}, {19, 11}, {2000, 1001}};
  for (const auto& c : cases) {
    platform::Settings s;
    s.video = "headless";
    s.speed = c.speed;
    s.speed_given = true;
    ASSERT_TRUE(platform::test_access::start_machine_on(s));
    platform::test_access::start_graphics(0);
    ASSERT_EQ(platform::pixels_per_second(), c.speed);
    const auto before = Clock::now();
    for (uint64_t i = 0; i < c.pixels; ++i) platform::poke(uint16_t(i % 64000), 1);
    const double seconds = std::chrono::duration<double>(Clock::now() - before).count();
    // At least the time of all pixels but the first; a sleep never ends early.
    EXPECT_GE(seconds, double(c.pixels - 1) / double(c.speed) * 0.95) << "speed " << c.speed;
  }
}

TEST(Pacing, FarScriptedKeyComesAtItsPollWithoutSpinning) {
  constexpr uint64_t kFar = 9223372036854775807ULL;
  platform::test_access::start_machine(0, {{5, 'a'}, {kFar, 'b'}});
  uint64_t loops = 0;
  // The program only waits: it polls with nothing drawn.
  while (!platform::kbhit()) ++loops;
  EXPECT_EQ(loops, 4u) << "a near key keeps every poll";
  EXPECT_EQ(platform::getch(), 'a');
  EXPECT_EQ(platform::machine.activity.polls, 5u);
  while (!platform::kbhit()) ASSERT_LT(++loops, 1000u) << "spinning towards poll " << kFar;
  EXPECT_EQ(platform::machine.activity.polls, kFar) << "the key waits just before its poll";
  EXPECT_EQ(platform::getch(), 'b');
}

TEST(Pacing, PollsWhileDrawingAreNotSkipped) {
  platform::test_access::start_machine(0, {{1000, 'a'}});
  uint64_t polls = 0;
  for (;;) {
    platform::poke(0, uint8_t(polls));  // busy drawing: every poll counts
    ++polls;
    if (platform::kbhit()) break;
  }
  EXPECT_EQ(polls, 1000u);
}

}  // namespace

// The speaker and the delay, heard through the headless display's log.

#include "platform/speaker/speaker.h"

#include <gtest/gtest.h>

#include "platform/test_access/test_access.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::test_access::speaker_log;

TEST(Speaker, LogsEveryToneAndSilenceWithItsTime) {
  platform::test_access::start_machine(-1);
  EXPECT_TRUE(speaker_log().empty());
  const auto before = Clock::now();
  platform::sound(440);
  platform::sound(0);
  platform::sound(880);
  platform::nosound();
  const auto after = Clock::now();
  ASSERT_EQ(speaker_log().size(), 4u);
  // Both sound(0) and nosound() are logged as 0 Hz, each as its own entry.
  const unsigned tones[] = {440, 0, 880, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(speaker_log()[i].hz, tones[i]);
    // Equal times are allowed, since two readings of the clock may fall on the same tick.
    EXPECT_LE(before, speaker_log()[i].at);
    EXPECT_LE(speaker_log()[i].at, after);
  }
  platform::test_access::start_machine(-1);
  EXPECT_TRUE(speaker_log().empty()) << "a fresh machine starts with a fresh log";
}

TEST(Speaker, LogKeepsTheFirstChangesWithinItsBound) {
  platform::test_access::start_machine(-1);
  for (unsigned hz = 1; hz <= 70000; ++hz) platform::sound(hz);
  // Call n plays n Hz, so a last entry of 65536 shows that the final 4464 calls were dropped and
  // not the oldest ones.
  ASSERT_EQ(speaker_log().size(), 65536u);
  EXPECT_EQ(speaker_log().front().hz, 1u);
  EXPECT_EQ(speaker_log().back().hz, 65536u);
}

TEST(Speaker, DelayWaitsAtLeastItsMilliseconds) {
  platform::test_access::start_machine(0);
  // Only the lower bound is checked, because the scheduler may wake the test later than asked.
  for (unsigned ms : {0u, 1u, 25u}) {
    const auto start = Clock::now();
    platform::delay(ms);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(ms));
  }
}

}  // namespace

#include "landscape/land1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/crt/crt.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"

namespace {

using namespace land1;

struct Run {
  int16_t magnets, strength, time, distance;
};

// Runs the magnets in-process on a fresh machine; returns the samples drawn.
uint64_t run(Run r, unsigned seed = 1) {
  platform::test_access::start_machine(0);
  platform::srand(seed);
  erase_land();
  num_m = r.magnets, mg = r.strength, time_m = r.time, min_h = r.distance;
  move_land();
  return platform::machine.activity.polls;
}

TEST(Land1, SampleColorFollowsTheHeight) {
  struct Case {
    float land;
    int color;
  };
  for (const Case& c : {Case{0.0f, 30}, Case{-1.0f, 80}, Case{-4.5f, 255}, Case{-5.0f, 24},
                        Case{0.5f, 5}, Case{0.609375f, 0}, Case{0.625f, 255}, Case{1.0f, 236}})
    EXPECT_EQ(uint8_t(sample_color(-double(c.land) * 50.0)), c.color) << c.land;
}

TEST(Land1, RandomStaysInItsRange) {
  platform::srand(7);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(random(0), 0);
    EXPECT_EQ(random(-1), 0);
    EXPECT_EQ(random(1), 0);
    const int a = random(45), b = random(-5);
    ASSERT_TRUE(a >= 0 && a <= 44) << a;
    ASSERT_TRUE(b >= -4 && b <= 0) << b;
  }
  platform::srand(1);  // first rand() is 16838
  EXPECT_EQ(random(45), 16838 * 45 / 32768);
}

TEST(Land1, TimeStepsPerMagnetFromTheLoopTest) {
  struct Case {
    int16_t time;
    int least, most;
  };
  for (const Case& c :
       {Case{-3, 0, 1}, Case{0, 1, 1}, Case{1, 2, 2}, Case{2, 3, 3}, Case{5, 3, 6}}) {
    std::set<uint64_t> seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
      const uint64_t samples = run({1, 0, c.time, 1}, seed);
      ASSERT_EQ(samples % 2025, 0u);
      seen.insert(samples / 2025);
    }
    EXPECT_EQ(*seen.begin(), uint64_t(c.least)) << "time_m " << c.time;
    EXPECT_EQ(*seen.rbegin(), uint64_t(c.most)) << "time_m " << c.time;
  }
}

TEST(Land1, ZeroStrengthReplotsTheFlatLandInColor30) {
  run({2, 0, 0, 1});
  for (int kx = 0; kx < 45; ++kx)
    for (int ky = 0; ky < 45; ++ky) ASSERT_EQ(land[kx][ky], 0.0f);
  const punto2D corner = p.pro(punto(308, 308, 0));
  EXPECT_EQ(platform::test_access::pixel(int(corner.x), int(corner.y)), 30);
  EXPECT_EQ(platform::test_access::pixel(0, 199), 30);
}

TEST(Land1, MagnetsLevelFollowsTheMinimumDistance) {
  // A positive strength lowers land and raises the points; a negative one the other way.
  run({3, 10, 2, 5});
  float lowest = 0;
  for (int kx = 0; kx < 45; ++kx)
    for (int ky = 0; ky < 45; ++ky) lowest = std::min(lowest, land[kx][ky]);
  EXPECT_LT(lowest, 0.0f);
  run({3, -10, 2, 5});
  float highest = 0;
  for (int kx = 0; kx < 45; ++kx)
    for (int ky = 0; ky < 45; ++ky) highest = std::max(highest, land[kx][ky]);
  EXPECT_GT(highest, 0.0f);
}

TEST(Land1, NoMagnetsDrawNothing) {
  EXPECT_EQ(run({0, 10, 5, 5}), 0u);
  EXPECT_EQ(run({-4, 10, 5, 5}), 0u);
  for (int i = 0; i < 64000; ++i) ASSERT_EQ(platform::machine.video_bytes()[i], 0);
}

TEST(Land1, ZeroDistanceDividesByZeroAndTheRunGoesOn) {
  // The first magnet's own grid point meets land 0 at level 0: 10 / 0 is an infinity, then
  // infinities and NaN spread through that sample; every conversion stays defined.
  EXPECT_EQ(run({2, 10, 1, 0}), 2u * 2 * 2025);
  bool odd = false;
  for (int kx = 0; kx < 45; ++kx)
    for (int ky = 0; ky < 45; ++ky) odd |= !std::isfinite(land[kx][ky]);
  EXPECT_TRUE(odd);
  EXPECT_EQ(run({1, 0, 0, 0}), 2025u) << "0 / 0 as well";
}

void run_until_key_at_poll_100() {
  platform::test_access::start_machine(0, {{100, 'x'}});
  std::atexit([] {
    std::fprintf(stderr, "samples %llu\n",
                 (unsigned long long)(platform::machine.activity.draws -
                                      platform::machine.activity.unpaced));
  });
  num_m = 5, mg = 10, time_m = 5, min_h = 5;
  move_land();
  std::fprintf(stderr, "the run went on\n");
}

TEST(Land1, KeyDuringTheRunEndsAtOnceAfterThatSample) {
  EXPECT_EXIT(run_until_key_at_poll_100(), ::testing::ExitedWithCode(0), "^samples 100\n$");
}

}  // namespace

#include "landscape/magnet_row.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "landscape/land1.h"
#include "landscape/lanes.h"
#include "platform/crt/crt.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"

namespace {

using namespace land1;

using Land = HeightField;

// Heights that take the conversions to their edges: infinities, NaN, values whose colour or
// screen y leave the 32-bit range or land on -2^31, and ordinary ones.
float odd_height(std::mt19937& rng) {
  const float inf = std::numeric_limits<float>::infinity();
  const float pick[] = {
      0.0f, -0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 3.4e38f, -3.4e38f,
      // h = -50 * land: colour and screen y near 2^31 and past it
      4.294967e7f, -4.294967e7f, 4.2949673e7f, -4.2949673e7f, 1e-40f, 0.609375f, -5.0f, 1e30f};
  std::uniform_int_distribution<int> which(0, int(std::size(pick)) - 1);
  return pick[which(rng)];
}

void fill_land(Land& land, int kind, std::mt19937& rng) {
  std::normal_distribution<float> normal(0.0f, kind == 1 ? 2.0f : 200.0f);
  std::uniform_int_distribution<int> coin(0, 9);
  land.erase();
  for (int kx = 0; kx < kRow; ++kx)
    for (int ky = 0; ky < kRow; ++ky)
      land[kx][ky] = kind == 0 ? 0.0f : coin(rng) == 0 ? odd_height(rng) : normal(rng);
}

std::vector<uint32_t> bits_of(const Land& land) {
  std::vector<uint32_t> bits;
  for (int kx = 0; kx < kRow; ++kx)
    for (int ky = 0; ky < kRow; ++ky) bits.push_back(std::bit_cast<uint32_t>(land.at(kx, ky)));
  return bits;
}

// Every lane path this processor can run, the scalar one last.
std::vector<Lanes> runnable_lanes() {
  std::vector<Lanes> all;
  for (int l = int(widest_lanes()); l >= 0; --l) all.push_back(Lanes(l));
  return all;
}

// Runs `body` once in each lane path with it chosen; the widest is chosen afterwards.
template <typename Body>
void in_every_lane_path(Body body) {
  for (Lanes lanes : runnable_lanes()) {
    ASSERT_EQ(choose_lanes(lanes_name(lanes)), "");
    SCOPED_TRACE(lanes_name(lanes));
    body(lanes);
  }
  choose_lanes(nullptr);
}

prospettiva random_view(int trial, std::mt19937& rng) {
  prospettiva view(0, 0, 319, 199);
  if (trial % 4 == 0) return view;  // the program's own
  std::uniform_int_distribution<int> small(-400, 400);
  // Multiples of 7 put the observer on a grid line, where pro() nudges the point.
  const auto on_grid = [&](int v) { return int16_t(trial % 4 == 1 ? 7 * (v % 45) : v); };
  view.osservatore(on_grid(small(rng)), on_grid(small(rng)), int16_t(small(rng)));
  return view;
}

TEST(MagnetRow, LanesAnswerAsTheScalarSamplesBitForBit) {
  in_every_lane_path([](Lanes lanes) {
    const RowFunction row = row_in(lanes);
    std::mt19937 rng(1992);
    std::uniform_int_distribution<int> point(0, 44), any16(-32768, 32767), level(-20, 20);
    for (int trial = 0; trial < 400; ++trial) {
      const prospettiva view = random_view(trial, rng);
      const GridProjection projection(view);
      static Land scalar, in_lanes;
      fill_land(scalar, trial % 3, rng);
      in_lanes = scalar;
      const auto strength = int16_t(trial % 2 ? any16(rng) : level(rng));
      const Magnet m{int16_t(point(rng)), int16_t(point(rng)),
                     int16_t(trial % 5 ? level(rng) : any16(rng)), strength};
      for (int step = 0; step < 3; ++step) {
        for (int16_t ky = 44; ky >= 0; --ky) {
          RowPlot want, got;
          magnet_row_scalar(view, m, ky, scalar, want);
          row(projection, m, ky, 1, in_lanes, got.offset, got.color);
          for (int kx = 0; kx < kRow; ++kx) {
            ASSERT_EQ(std::bit_cast<uint32_t>(in_lanes[kx][ky]),
                      std::bit_cast<uint32_t>(scalar[kx][ky]))
                << "trial " << trial << " sample " << kx << "," << ky;
            ASSERT_EQ(got.offset[kx], want.offset[kx]) << "trial " << trial << " sample " << kx
                                                       << "," << ky << " height " << scalar[kx][ky];
            ASSERT_EQ(got.color[kx], want.color[kx]) << "trial " << trial << " sample " << kx << ","
                                                     << ky << " height " << scalar[kx][ky];
          }
        }
      }
    }
  });
}

// The run as the program's loop had it, one sample after the other by the scalar formulas.
void scalar_run(int16_t magnets, int16_t strength, int16_t time, int16_t distance) {
  for (int32_t k = 0; k <= int16_t(magnets - 1); ++k) {
    const auto mx = int16_t(random(45)), my = int16_t(random(45));
    const auto mh = int16_t(distance + random(distance));
    const Magnet m{mx, my, mh, strength};
    for (int32_t j = 0; j <= int16_t(time - random(int16_t(time - 1))); ++j)
      for (int16_t ky = 44; ky >= 0; --ky) {
        RowPlot row;
        magnet_row_scalar(p, m, ky, land, row);
        for (int kx = 0; kx < kRow; ++kx) platform::poke(row.offset[kx], row.color[kx]);
      }
  }
}

TEST(MagnetRow, RunsOnRandomAnswersAndClocksDrawAsTheScalarLoop) {
  in_every_lane_path([](Lanes) {
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> magnets(1, 12), strength(-200, 200), time(-2, 8),
        distance(-3, 9), clock(0, 65535);
    for (int trial = 0; trial < 60; ++trial) {
      const auto a = int16_t(magnets(rng)), b = int16_t(trial % 7 ? strength(rng) : 30000),
                 c = int16_t(time(rng)), d = int16_t(distance(rng));
      const auto seed = unsigned(clock(rng));
      platform::test_access::start_machine(0);
      platform::srand(seed);
      erase_land();
      num_m = a, mg = b, time_m = c, min_h = d;
      move_land();
      const std::vector<uint8_t> screen(platform::machine.video_bytes(),
                                        platform::machine.video_bytes() + 65536);
      const std::vector<uint32_t> heights = bits_of(land);

      platform::test_access::start_machine(0);
      platform::srand(seed);
      erase_land();
      scalar_run(a, b, c, d);
      ASSERT_EQ(screen, std::vector<uint8_t>(platform::machine.video_bytes(),
                                             platform::machine.video_bytes() + 65536))
          << a << " " << b << " " << c << " " << d << " clock " << seed;
      ASSERT_EQ(heights, bits_of(land))
          << a << " " << b << " " << c << " " << d << " clock " << seed;
    }
  });
}

TEST(MagnetRow, LanesSettingNamesAPathOrRefusesInOneLine) {
  EXPECT_EQ(choose_lanes("scalar"), "");
  EXPECT_EQ(chosen_lanes(), Lanes::scalar);
  EXPECT_EQ(choose_lanes(""), "");
  EXPECT_EQ(chosen_lanes(), widest_lanes());
  EXPECT_EQ(choose_lanes("avx3\n"),
            "LAND1_LANES=avx3\\n: not usable; LAND1_LANES accepts scalar, sse2, avx2 or avx512");
  if (widest_lanes() != Lanes::avx512) {
    const std::string refused = choose_lanes("avx512");
    EXPECT_NE(refused.find("not usable; this processor has"), std::string::npos) << refused;
    EXPECT_EQ(chosen_lanes(), widest_lanes());
  }
  choose_lanes(nullptr);
}

}  // namespace

// The built program in every width of lanes LAND1_LANES names: the same picture in each this
// processor has, one line and status 2 for those it lacks.

#include <gtest/gtest.h>

#include <string>

#include "landscape/lanes.h"
#include "tests/support/golden.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(LanesSetting, EveryPathDrawsTheGoldenPictureOrIsRefusedInOneLine) {
  land1_test::TempDir temp("land1_lanes_");
  for (int l = 0; l <= int(land1::Lanes::avx512); ++l) {
    const auto lanes = land1::Lanes(l);
    const std::string name = land1::lanes_name(lanes);
    const std::string shot = temp.file(name + ".png");
    const auto r = land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, "5 10 5 5\n",
                                           {"LAND1_VIDEO=headless", "LAND1_CLOCK=1000",
                                            "LAND1_LANES=" + name, "LAND1_SCREENSHOT=" + shot});
    if (lanes <= land1::widest_lanes()) {
      EXPECT_EQ(r.status, 0) << name << ": " << r.err;
      EXPECT_TRUE(land1_test::matches_golden(
          shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"))
          << name;
    } else {
      EXPECT_EQ(r.status, 2) << name;
      EXPECT_EQ(r.err, "land1: LAND1_LANES=" + name + ": not usable; this processor has " +
                           land1::lanes_name(land1::widest_lanes()) + " lanes at the widest\n");
      EXPECT_EQ(r.out, "") << "refused before the graphics start";
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graph/graph.h"
#include "platform/graphics/graphics_library.h"
#include "platform/graphics/graphics_queries.h"
#include "platform/machine/machine.h"
#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"
#include "platform/test_access/test_access.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class Palette : public ::testing::Test {
 protected:
  void SetUp() override { platform::test_access::start_machine(0); }
  std::string file(const char* name) { return (dir / name).string(); }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  land1_test::TempDir temp{"land1_palette_"};
  fs::path dir = temp.path();
};

TEST_F(Palette, SaveWritesLevelsPlus48AndRestoresTheBuffer) {
  char zeros[768] = {};
  ASSERT_EQ(save_palette(file("z.pal").c_str(), zeros), 0);
  EXPECT_EQ(contents(file("z.pal")), std::string(768, '0'));
  for (char c : zeros) ASSERT_EQ(c, 0);

  char any[768], back[768];
  for (int i = 0; i < 768; ++i) any[i] = char(i * 37);  // every byte value, not only 0-63
  ASSERT_EQ(save_palette(file("a.pal").c_str(), any), 0);
  ASSERT_EQ(load_palette(file("a.pal").c_str(), back), 0);
  EXPECT_EQ(std::string(any, 768), std::string(back, 768));
}

TEST_F(Palette, ShortFileFillsFromItsStartAndLowersAll) {
  std::ofstream(file("short.pal"), std::ios::binary) << "0123456789";
  char p[768];
  for (int i = 0; i < 768; ++i) p[i] = char(100);
  ASSERT_EQ(load_palette(file("short.pal").c_str(), p), 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], i);
  EXPECT_EQ(p[10], 52);
  EXPECT_EQ(p[767], 52);
}

TEST_F(Palette, MissingFilesSayCannotOpenAndLeaveTheBuffer) {
  char p[768] = {5};
  unsigned char raw[4] = {9, 9, 9, 9};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(load_palette(file("missing.pal").c_str(), p), 1);
  EXPECT_EQ(load_file(file("missing.raw").c_str(), raw, 4), 1);
  EXPECT_EQ(save_palette((dir / "no" / "x.pal").c_str(), p), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Cannot open output file.\nCannot open output file.\nCannot open output file.\n");
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(raw[0], 9);
}

TEST_F(Palette, RawFilesTakeTheLengthAsGiven) {
  std::vector<unsigned char> big(70000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  ASSERT_EQ(save_file(file("big.raw").c_str(), big.data(), int32_t(big.size())), 0);
  EXPECT_EQ(fs::file_size(file("big.raw")), 70000u);
  std::vector<unsigned char> back(70000);
  ASSERT_EQ(load_file(file("big.raw").c_str(), back.data(), 70000), 0);
  EXPECT_EQ(back, big);
  ASSERT_EQ(save_file(file("empty.raw").c_str(), big.data(), 0), 0);
  EXPECT_EQ(fs::file_size(file("empty.raw")), 0u);
  ASSERT_EQ(save_file(file("neg.raw").c_str(), big.data(), -5), 0);
  EXPECT_EQ(fs::file_size(file("neg.raw")), 0u) << "a negative length transfers nothing";
  back[0] = 1;
  ASSERT_EQ(load_file(file("big.raw").c_str(), back.data(), -1), 0);
  EXPECT_EQ(back[0], 1);
}

TEST_F(Palette, SetAndGetRoundTripThroughTheColorRegisters) {
  char p[768], back[768];
  for (int i = 0; i < 768; ++i) p[i] = char((i * 13) % 64);
  set_palette(p);
  EXPECT_EQ(platform::machine.dac[1][0], 39);
  get_palette(back);
  EXPECT_EQ(std::string(p, 768), std::string(back, 768));
}

TEST_F(Palette, GeneratedPaletteKeepsTheEarlierRampAtSharedIndices) {
  platform::set_dac(252, 1, 2, 3);
  grafica_palette();
  using Rgb = std::array<int, 3>;
  auto at = [](int i) {
    return Rgb{platform::machine.dac[i][0], platform::machine.dac[i][1],
               platform::machine.dac[i][2]};
  };
  EXPECT_EQ(at(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(at(10), (Rgb{20, 20, 20}));
  EXPECT_EQ(at(31), (Rgb{62, 62, 62}));
  EXPECT_EQ(at(32), (Rgb{61, 61, 63}));
  EXPECT_EQ(at(60), (Rgb{5, 5, 63}));
  EXPECT_EQ(at(94), (Rgb{62, 0, 1}));
  EXPECT_EQ(at(157), (Rgb{62, 63, 0}));
  EXPECT_EQ(at(220), (Rgb{1, 62, 63}));
  EXPECT_EQ(at(251), (Rgb{0, 1, 1}));
  EXPECT_EQ(at(252), (Rgb{1, 2, 3}));
}

// The picture of the ramps in docs/programming.md is the generated palette's own, drawn here:
// a row for each ramp with its entries and names, then its 32 colours side by side.
TEST_F(Palette, RampsPictureInTheDocsIsTheGeneratedPalettes) {
  grafica_palette();
  platform::setcolor(31);  // the grey scale's brightest
  for (int r = 0; r < 8; ++r) {
    const PaletteRamp& ramp = kPaletteRamps[r];
    const int top = 25 * r;
    char label[48];
    std::snprintf(label, sizeof label, "%3d-%-3d  %s to %s", ramp.first, ramp.first + 31, ramp.from,
                  ramp.to);
    platform::outtextxy(4, top + 2, label);
    for (int b = 0; b < 32; ++b) {
      platform::setfillstyle(1, ramp.first + b);
      platform::bar(10 * b, top + 12, 10 * b + 9, top + 23);
    }
  }
  const std::string shot = file("palette_ramps.png");
  std::string error;
  // 4:3 with square pixels, as the docs' other pictures.
  ASSERT_TRUE(
      platform::write_png(shot, platform::scaled_picture(platform::capture_picture(), 2), error))
      << error;
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/palette_ramps.png"));
}

TEST_F(Palette, GraficaStartsMode0) {
  platform::test_access::start_machine(-1);
  EXPECT_EQ(detectSVGA256(), 0);
  grafica();
  EXPECT_EQ(platform::max_x(), 319);
  EXPECT_EQ(platform::max_y(), 199);
}

}  // namespace

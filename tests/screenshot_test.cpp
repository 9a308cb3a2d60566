#include "platform/screenshot/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Screenshot, PalettePngWithVideoBytesColorRegistersAndAspect) {
  platform::test_access::start_machine(0);
  platform::test_access::set_pixel(3, 2, 200);
  platform::set_dac(200, 63, 1, 32);
  const land1_test::TempDir dir("land1_shot_");
  const std::string path = dir.file("shot.png");
  std::string error;
  ASSERT_TRUE(platform::write_png(path, platform::capture_picture(), error)) << error;
  platform::Picture back;
  ASSERT_TRUE(platform::read_png(path, back, error)) << error;
  EXPECT_EQ(back.width, 320);
  EXPECT_EQ(back.height, 200);
  EXPECT_EQ(back.pixels[2 * 320 + 3], 200);
  EXPECT_EQ(back.palette[600], 255);
  EXPECT_EQ(back.palette[601], 4);
  EXPECT_EQ(back.palette[602], 130) << "(32 << 2) | (32 >> 4)";

  std::FILE* f = std::fopen(path.c_str(), "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  png_uint_32 px = 0, py = 0;
  int unit = -1;
  ASSERT_TRUE(png_get_pHYs(png, info, &px, &py, &unit));
  EXPECT_EQ(px * 5, py * 6) << "pixels 5 wide by 6 high";
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
}

TEST(Screenshot, UnwritablePathIsReported) {
  platform::test_access::start_machine(0);
  std::string error;
  EXPECT_FALSE(platform::write_png("/nonexistent-dir/x.png", platform::capture_picture(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

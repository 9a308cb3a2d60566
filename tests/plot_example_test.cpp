// The plot example, run headless as a process.

#include <gtest/gtest.h>

#include <filesystem>

#include "examples/plot/pointer.h"
#include "platform/machine/machine.h"
#include "platform/screenshot/screenshot.h"
#include "platform/test_access/test_access.h"
#include "tests/support/golden.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class PlotExample : public ::testing::Test {
 protected:
  // Takes the list by value, so the settings added here stay out of the caller's. The screenshot
  // path is the only way the picture gets back from the child process.
  land1_test::ProgramResult run(std::vector<std::string> env) {
    env.push_back("LAND1_VIDEO=headless");
    env.push_back("LAND1_SCREENSHOT=" + shot);
    return land1_test::run_program(LAND1_PLOT, dir.string(), "", env);
  }

  // Comes before dir and shot, which are both initialised from it.
  land1_test::TempDir temp{"land1_plot_"};
  fs::path dir = temp.path();
  std::string shot = temp.file("shot.png");
};

TEST_F(PlotExample, PlotsEveryPixelOfTheWindowAndEndsByItself) {
  const auto r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(
      land1_test::matches_golden(shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/plot.png"));
  platform::Picture picture;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, picture, error)) << error;
  // The size has to be right before the loop below, which indexes the pixels by a row length of
  // 640.
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  int background = 0;  // a pixel no point reached keeps the window's colour 9
  for (int y = 40; y <= 439; ++y)
    for (int x = 64; x <= 575; ++x) background += picture.pixels[std::size_t(y * 640 + x)] == 9;
  EXPECT_EQ(background, 0);
}

// Pixel (500, 240) lies inside the window and is plotted over in a full run. Finding it still in
// the background colour 9 shows that the key cut the plot short.
TEST_F(PlotExample, KeyWhilePlottingEndsAtOnce) {
  const auto r = run({"LAND1_KEYS=100:q"});
  EXPECT_EQ(r.status, 0);
  platform::Picture picture;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, picture, error)) << error;
  EXPECT_EQ(picture.pixels[std::size_t(240 * 640 + 500)], 9) << "the plot went on";
}

// The pointer in pixels, both ways, on the example's 640-wide mode and on the 320-wide one.
TEST(PlotPointer, MapsTheDriverToPixelsOnEitherMode) {
  namespace access = platform::test_access;
  struct Case {
    int mode;
    int16_t driver_x, pixel_x;
  };
  // Mode 2 (640 x 480): one to one; mode 0 (320 x 200): two driver units a pixel.
  for (const Case c : {Case{2, 319, 319}, Case{2, 639, 639}, Case{2, 0, 0}, Case{0, 319, 159},
                       Case{0, 638, 319}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " driver x " + std::to_string(c.driver_x));
    access::start_machine(c.mode);
    access::move_mouse(c.driver_x, 100);
    const PointerPixel p = pointer_pixel();
    EXPECT_EQ(p.x, c.pixel_x);
    EXPECT_EQ(p.y, 100);
    place_pointer(c.pixel_x, 50);
    // Compared in pixels and not in driver units, because the way back need not be exact: pixel
    // 159 comes from driver x 319 as well as from 318.
    EXPECT_EQ(platform::machine.mouse.pixel().x, c.pixel_x);
    EXPECT_EQ(platform::machine.mouse.y, 50);
  }
}

}  // namespace

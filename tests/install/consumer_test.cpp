// tests/consumer, a program of someone else's, configured and built out of tree against the
// installed libraries, then run headless (its screenshot holds what it drew and nothing else)
// and in a window.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/screenshot/screenshot.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using land1_test::run_command;

const fs::path kPrefix = LAND1_INSTALLED;

class Consumer : public ::testing::Test {
 protected:
  // Configures and builds the consumer, with the extra configure arguments and environment.
  void build(std::vector<std::string> configure, const std::vector<std::string>& environment) {
    const std::vector<std::string> common = {LAND1_CMAKE,
                                             "-S",
                                             std::string(LAND1_SOURCE_DIR) + "/tests/consumer",
                                             "-B",
                                             binary.string(),
                                             "-G",
                                             LAND1_GENERATOR,
                                             "-DCMAKE_MAKE_PROGRAM=" LAND1_MAKE_PROGRAM,
                                             "-DCMAKE_CXX_COMPILER=" LAND1_CXX_COMPILER};
    configure.insert(configure.begin(), common.begin(), common.end());
    const auto c = run_command(configure, temp.path().string(), "", environment, 300);
    ASSERT_EQ(c.status, 0) << c.out << c.err;
    const auto b =
        run_command({LAND1_CMAKE, "--build", binary.string()}, ".", "", environment, 300);
    ASSERT_EQ(b.status, 0) << b.out << b.err;
  }

  // Runs the consumer headless from an empty folder and checks every pixel of its screenshot.
  void runs_and_draws() {
    const fs::path shot = temp.path() / "run" / "shot.png";
    fs::create_directory(shot.parent_path());
    const auto r = run_command({(binary / "consumer").string()}, shot.parent_path().string(), "",
                               {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + shot.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "drawn\n");
    EXPECT_EQ(r.err, "");

    platform::Picture p;
    std::string error;
    ASSERT_TRUE(platform::read_png(shot.string(), p, error)) << error;
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        int expected = 0;
        if (x >= 10 && x <= 49 && y >= 10 && y <= 29) expected = 100;  // the platform's bar
        if (x == 50 && y == 100) expected = 200;                       // the turned point
        if (x == 0 && y == 0) expected = 150;                          // a mouse driver
        ASSERT_EQ(int(p.pixels[std::size_t(y * 320 + x)]), expected) << x << ", " << y;
      }
    // Index 100 of the generated palette: the fourth ramp's seventh step, levels 51, 12, 0.
    EXPECT_EQ(p.palette[300], platform::level_to_8bit(51));
    EXPECT_EQ(p.palette[301], platform::level_to_8bit(12));
    EXPECT_EQ(p.palette[302], 0);
  }

  // On a private X server its window opens, the installation's window module loaded although
  // the program lies outside the prefix (skipped without xvfb-run or xdotool).
  void opens_its_window() {
    if (!LAND1_DESKTOP_ENTRY) return;
    const auto r = run_command({std::string(LAND1_SOURCE_DIR) + "/tests/install/window_opens.sh",
                                (binary / "consumer").string(),
                                (kPrefix / LAND1_LIBDIR / "land1/window.so").string(), "consumer"},
                               temp.path().string(), "", {}, 60);
    if (r.status != 77) {
      EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
  }

  land1_test::TempDir temp{"land1_consumer_"};
  fs::path binary = temp.path() / "build";
};

TEST_F(Consumer, BuiltWithFindPackageDrawsAndOpensItsWindow) {
  ASSERT_NO_FATAL_FAILURE(build({"-DCMAKE_PREFIX_PATH=" + kPrefix.string()}, {}));
  runs_and_draws();
  opens_its_window();
}

TEST_F(Consumer, BuiltWithPkgConfigDrawsAndOpensItsWindow) {
  ASSERT_NO_FATAL_FAILURE(
      build({"-DUSE_PKG_CONFIG=ON", "-DPKG_CONFIG_EXECUTABLE=" LAND1_PKG_CONFIG},
            {"PKG_CONFIG_PATH=" + (kPrefix / LAND1_LIBDIR / "pkgconfig").string()}));
  runs_and_draws();
  opens_its_window();
}

}  // namespace

// The exact picture in a real terminal: Debian's xterm, as a VT340 with 256 colour registers,
// on a private X server, runs the default run; the X server's screen, at the picture's place,
// is the golden picture at twice its 4:3 size, every colour within sixel's whole percents.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/display/terminal/pixel_layout.h"
#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_screen.h"
#include "tests/window/xvfb.h"

namespace {

// Pixels of `want` not shown at (x0, y0) of `screen` within `tolerance` per channel.
int mismatches(const land1_test::XScreen& screen, int x0, int y0, const platform::Picture& want,
               int tolerance) {
  if (x0 + want.width > screen.width || y0 + want.height > screen.height) return -1;
  int bad = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) {
      const uint8_t* w =
          &want.palette[3u *
                        want.pixels[std::size_t(y) * std::size_t(want.width) + std::size_t(x)]];
      const char* g =
          &screen
               .bytes[(std::size_t(y0 + y) * std::size_t(screen.width) + std::size_t(x0 + x)) * 3];
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(uint8_t(g[c])) - int(w[c])) > tolerance) {
          ++bad;
          break;
        }
    }
  return bad;
}

TEST(XtermSixel, TheDefaultRunIsTheGoldenPicture) {
  if (land1_test::find_program("xterm").empty() || land1_test::find_program("import").empty())
    GTEST_SKIP() << "needs xterm and ImageMagick's import";
  land1_test::Xvfb xvfb;
  if (!xvfb.running()) GTEST_SKIP() << "no X server";
  land1_test::TempDir temp("land1_xterm_");
  // 110 x 40 cells of 6 x 13 pixels at the screen's corner, no border: the text area is the
  // screen's top left 660 x 520 pixels.
  const int cols = 110, rows = 40;
  const std::string run = std::string("cd ") + LAND1_SOURCE_DIR +
                          " && exec env LAND1_VIDEO=terminal LAND1_CLOCK=1000 "
                          "LAND1_ANSWERS='5 10 5 5' " +
                          LAND1_PROGRAM;
  land1_test::Launch launch;
  launch.argv = {"xterm",
                 "-display",
                 xvfb.display(),
                 "-ti",
                 "vt340",
                 "-xrm",
                 "XTerm*numColorRegisters: 256",
                 "-xrm",
                 "XTerm*internalBorder: 0",
                 "-bw",
                 "0",
                 "-fn",
                 "6x13",
                 "-geometry",
                 std::to_string(cols) + "x" + std::to_string(rows) + "+0+0",
                 "-e",
                 "sh",
                 "-c",
                 run};
  launch.inherit_environment = true;
  launch.out = launch.err = land1_test::Stream::null();
  land1_test::ChildProcess xterm(launch);
  ASSERT_TRUE(xterm.started());

  platform::Picture golden;
  std::string error;
  ASSERT_TRUE(platform::read_png(std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png",
                                 golden, error))
      << error;
  const auto layout = platform::terminal::fit_pixels(cols, rows, {6, 13}, {320, 200});
  ASSERT_EQ(layout.scale, 2);
  const platform::Picture want = platform::scaled_picture(golden, layout.scale);
  const int x0 = layout.col0 * 6, y0 = layout.row0 * 13;
  // The default run types its answers and draws for a few seconds.
  int bad = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    bad = mismatches(land1_test::grab_screen(xvfb.display(), temp.file("screen.ppm")), x0, y0, want,
                     3);
    if (bad == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_EQ(bad, 0) << "pixels of the golden picture not on the screen; the last screen: "
                    << temp.file("screen.ppm");
  xterm.kill(SIGTERM);
}

}  // namespace

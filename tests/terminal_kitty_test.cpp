// The exact picture in a real kitty: kitty on a private X server (software OpenGL) runs the
// default run; every screen pixel, at the middle of where kitty shows it, is the golden
// picture's.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/display/terminal/kitty_encoder.h"
#include "platform/display/terminal/terminal_probe.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_screen.h"
#include "tests/window/xvfb.h"

namespace {

// Asks the terminal on standard input and output its cell and text area sizes and writes the
// answers to the file named first; then runs the rest of the command line.
const char* const kAskSizes =
    "import os, sys, termios, tty, select, time\n"
    "old = termios.tcgetattr(0); tty.setraw(0)\n"
    "os.write(1, b'\\x1b[16t\\x1b[14t\\x1b[c')\n"
    "out = b''; t = time.time()\n"
    "while not out.endswith(b'c') and time.time() - t < 10:\n"
    "    if select.select([0], [], [], 0.2)[0]: out += os.read(0, 4096)\n"
    "termios.tcsetattr(0, termios.TCSANOW, old)\n"
    "open(sys.argv[1], 'wb').write(out)\n";

TEST(KittyGraphics, TheDefaultRunIsTheGoldenPicture) {
  if (land1_test::find_program("kitty").empty() || land1_test::find_program("import").empty() ||
      land1_test::find_program("python3").empty())
    GTEST_SKIP() << "needs kitty, python3 and ImageMagick's import";
  land1_test::Xvfb xvfb;
  if (!xvfb.running()) GTEST_SKIP() << "no X server";
  land1_test::TempDir temp("land1_kitty_");
  const std::string sizes = temp.file("sizes"), script = temp.file("ask.py");
  std::ofstream(script) << kAskSizes;
  const int window_w = 1000, window_h = 800;
  land1_test::Launch launch;
  launch.argv = {
      "kitty",
      "--config",
      "NONE",
      "-o",
      "initial_window_width=" + std::to_string(window_w),
      "-o",
      "initial_window_height=" + std::to_string(window_h),
      "-o",
      "remember_window_size=no",
      "sh",
      "-c",
      "python3 " + script + " " + sizes + " && cd " + LAND1_SOURCE_DIR +
          " && exec env LAND1_VIDEO=terminal LAND1_CLOCK=1000 LAND1_ANSWERS='5 10 5 5' " +
          LAND1_PROGRAM};
  launch.inherit_environment = true;
  // One rendering thread: the suite runs other timed tests beside it.
  launch.environment = {"DISPLAY=" + xvfb.display(), "LIBGL_ALWAYS_SOFTWARE=1", "LP_NUM_THREADS=1"};
  launch.out = launch.err = land1_test::Stream::null();
  land1_test::ChildProcess kitty(launch);
  ASSERT_TRUE(kitty.started());
  // kitty's answers: its cells and text area in pixels.
  platform::terminal::TerminalAnswers answers;
  const auto asked_by = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!answers.complete && std::chrono::steady_clock::now() < asked_by) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ifstream in(sizes, std::ios::binary);
    answers = platform::terminal::parse_answers(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  if (!answers.complete) GTEST_SKIP() << "kitty did not start here (no OpenGL?)";
  const platform::Size cell = answers.cell, area = answers.text_area;
  ASSERT_GT(cell.width, 0);
  ASSERT_GT(area.width, 0);
  platform::terminal::KittyEncoder encoder(nullptr, true);
  encoder.lay_out(area.width / cell.width, area.height / cell.height, cell, {320, 200});
  const auto& p = encoder.placement();
  // kitty centres its cells in the window.
  const int x0 = (window_w - area.width) / 2 + p.col * cell.width;
  const int y0 = (window_h - area.height) / 2 + p.row * cell.height;
  const int shown_w = p.cols * cell.width, shown_h = p.rows * cell.height;

  platform::Picture golden;
  std::string error;
  ASSERT_TRUE(platform::read_png(std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png",
                                 golden, error))
      << error;
  int bad = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    const land1_test::XScreen screen = land1_test::grab_screen(xvfb.display(), temp.file("s.ppm"));
    if (screen.width >= x0 + shown_w && screen.height >= y0 + shown_h) {
      bad = 0;
      for (int y = 0; y < golden.height; ++y)
        for (int x = 0; x < golden.width; ++x) {
          const int sx = x0 + (2 * x + 1) * shown_w / (2 * golden.width);
          const int sy = y0 + (2 * y + 1) * shown_h / (2 * golden.height);
          const char* got =
              &screen.bytes[(std::size_t(sy) * std::size_t(screen.width) + std::size_t(sx)) * 3];
          const uint8_t* want =
              &golden.palette[3u * golden.pixels[std::size_t(y) * 320 + std::size_t(x)]];
          for (int c = 0; c < 3; ++c)
            if (std::abs(int(uint8_t(got[c])) - int(want[c])) > 3) {
              ++bad;
              break;
            }
        }
      if (bad == 0) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_EQ(bad, 0) << "screen pixels kitty does not show as the golden picture has them";
  kitty.kill(SIGTERM);
}

}  // namespace

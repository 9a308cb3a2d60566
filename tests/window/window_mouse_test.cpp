// The real pointer over the window moves the mouse driver to the screen pixel under it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics/graphics_library.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/runtime.h"
#include "platform/speaker/speaker.h"
#include "platform/test_access/test_access.h"
#include "tests/window/process.h"
#include "tests/window/window_search.h"
#include "tests/window/xvfb.h"

namespace {

TEST(WindowMouse, PointerMovesTheDriverToThePixelUnderIt) {
  if (!land1_test::Xvfb::installed() || land1_test::shell_output("command -v xdotool").empty())
    GTEST_SKIP() << "Xvfb or xdotool is not installed: no window tests";
  land1_test::Xvfb xvfb;
  ASSERT_TRUE(xvfb.running());
  ::setenv("DISPLAY", xvfb.display().c_str(), 1);
  platform::Settings settings;
  settings.video = "window";
  settings.scale = 2;  // 640 x 480: 2 window points per column, 2.4 per row
  ASSERT_TRUE(platform::test_access::start_machine_on(settings));
  int driver = platform::kDetect, mode = 0;
  platform::initgraph(&driver, &mode, "");
  const std::string window = land1_test::find_window("--onlyvisible --name '.'");
  ASSERT_FALSE(window.empty());

  struct Case {
    int wx, wy, x, y;
  } cases[] = {{321, 241, 160, 100}, {0, 0, 0, 0}, {639, 479, 319, 199}, {5, 3, 2, 1}};
  for (const Case& c : cases) {
    land1_test::shell_output("xdotool mousemove --window " + window + " " + std::to_string(c.wx) +
                             " " + std::to_string(c.wy));
    int x = -1, y = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      platform::delay(10);  // the display is served meanwhile
      const platform::Point p = platform::mouse_cursor_pixel();
      x = p.x;
      y = p.y;
      if (x == c.x && y == c.y) break;
    }
    EXPECT_EQ(x, c.x) << "window point " << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << "window point " << c.wx << "," << c.wy;
  }
  platform::closegraph();
  platform::stop_runtime();
}

}  // namespace

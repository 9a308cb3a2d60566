// The mouse driver behind interrupt 33h, and the feed that the displays give it.

#include "platform/mouse_driver/mouse_driver.h"

#include <gtest/gtest.h>

#include "platform/graphics/graphics_library.h"
#include "platform/test_access/test_access.h"
#include "tests/support/registers.h"

namespace {

namespace t = platform::test_access;
using land1_test::regs;
using platform::Registers;

Registers int33(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r = regs(ax, bx, cx, dx);
  platform::int86(0x33, r);
  return r;
}

TEST(MouseDriver, ResetAnswersAndCentresInEitherMode) {
  struct Case {
    int mode;
    uint16_t centre_x, centre_y, max_x, max_y;
    int pixel_x;  // the pixel under driver x = max_x
  } cases[] = {{0, 320, 100, 639, 199, 319}, {2, 320, 240, 639, 479, 639}};
  for (const Case& c : cases) {
    t::start_machine(c.mode);
    t::move_mouse(7, 7);
    EXPECT_EQ(int33(0x00), regs(0xFFFF, 3));
    EXPECT_EQ(int33(0x03), regs(0x03, 0, c.centre_x, c.centre_y));
    EXPECT_FALSE(platform::mouse_cursor_shown());
    platform::mouse_moved_to_pixel({5000, 5000});  // kept inside the limits
    EXPECT_EQ(int33(0x03), regs(0x03, 0, c.max_x, c.max_y));
    const platform::Point p = platform::mouse_cursor_pixel();
    EXPECT_EQ(p.x, c.pixel_x);
    EXPECT_EQ(p.y, c.max_y);
    platform::mouse_moved_to_pixel({100, 30});
    EXPECT_EQ(int33(0x03).cx, c.mode == 0 ? 200 : 100);
    EXPECT_EQ(int33(0x21), regs(0xFFFF, 3));  // the software reset centres too
    EXPECT_EQ(int33(0x03), regs(0x03, 0, c.centre_x, c.centre_y));
  }
}

TEST(MouseDriver, CursorShowsWhenTheHideCounterIsBackAtZero) {
  t::start_machine(0);
  const struct {
    uint16_t function;
    bool shown;
  } steps[] = {{1, true}, {1, true}, {2, false}, {2, false}, {1, false}, {1, true}, {0, false}};
  for (const auto& s : steps) {
    int33(s.function);
    EXPECT_EQ(platform::mouse_cursor_shown(), s.shown) << "after function " << s.function;
  }
}

TEST(MouseDriver, PositionIsKeptInsideTheLimits) {
  t::start_machine(0);
  int33(0x07, 0, 600, 20);  // given the wrong way round
  int33(0x08, 0, uint16_t(-10), 150);
  EXPECT_EQ(int33(0x03), regs(0x03, 0, 320, 100));
  int33(0x04, 0, 700, uint16_t(-50));
  EXPECT_EQ(int33(0x03), regs(0x03, 0, 600, uint16_t(-10)));
  int33(0x04, 0, 5, 151);
  EXPECT_EQ(int33(0x03), regs(0x03, 0, 20, 150));
  int33(0x07, 0, 100, 200);  // narrowing pulls the cursor in
  EXPECT_EQ(int33(0x03).cx, 100);
  platform::mouse_moved_to_pixel({-40000, 0});
  EXPECT_EQ(int33(0x03), regs(0x03, 0, 100, 0));
  EXPECT_EQ(platform::mouse_cursor_pixel().x, 50);
}

TEST(MouseDriver, PressAndReleaseDataCountPerButtonAndFunction) {
  t::start_machine(0);
  t::move_mouse(10, 20);
  t::set_mouse_button(0, true);
  t::set_mouse_button(0, true);  // no change, no press
  t::move_mouse(30, 40);
  t::set_mouse_button(0, false);
  t::set_mouse_button(2, true);
  t::move_mouse(50, 60);
  t::set_mouse_button(0, true);
  EXPECT_EQ(int33(0x05, 0), regs(0b101, 2, 50, 60));
  EXPECT_EQ(int33(0x05, 0), regs(0b101, 0, 50, 60));  // count cleared, position kept
  EXPECT_EQ(int33(0x06, 0), regs(0b101, 1, 30, 40));  // the releases are counted apart
  EXPECT_EQ(int33(0x05, 2), regs(0b101, 1, 30, 40));
  EXPECT_EQ(int33(0x05, 1), regs(0b101, 0, 0, 0));
  EXPECT_EQ(int33(0x05, 7), regs(0b101, 0, 0, 0));  // no such button
  int33(0x00);  // a reset forgets the counts, not the held buttons
  EXPECT_EQ(int33(0x06, 0), regs(0b101, 0, 0, 0));
}

TEST(MouseDriver, LogsEachCallAndLeavesOthersAlone) {
  t::start_machine(0);
  EXPECT_EQ(int33(0x1234, 1, 2, 3), regs(0x1234, 1, 2, 3));
  int33(0x03);
  ASSERT_EQ(t::mouse_calls().size(), 2u);
  EXPECT_EQ(t::mouse_calls()[1].in, regs(0x03));
  EXPECT_EQ(t::mouse_calls()[1].out, regs(0x03, 0, 320, 100));
  t::uninstall_mouse_driver();
  EXPECT_EQ(int33(0x03), regs(0x03));
  EXPECT_EQ(int33(0x00), regs(0x00));
  EXPECT_EQ(t::mouse_calls().size(), 2u);
  t::start_machine(0);  // a fresh machine has its driver back
  EXPECT_EQ(int33(0x00).ax, 0xFFFF);
}

TEST(MouseDriver, StartingGraphicsGivesTheNewScreensLimits) {
  t::start_machine(0);
  int33(0x07, 0, 0, 50);
  int33(0x08, 0, 0, 50);
  int driver = 10, mode = 2;
  platform::initgraph(&driver, &mode, "");
  platform::mouse_moved_to_pixel({639, 479});
  EXPECT_EQ(int33(0x03), regs(0x03, 0, 639, 479));
}

}  // namespace

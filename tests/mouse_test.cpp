// The mouse library against the driver's log: which functions it calls with which registers,
// and what it makes of the answers.

#include "mouse/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/test_access/test_access.h"
#include "tests/support/registers.h"

namespace {

namespace t = platform::test_access;
using land1_test::regs;
using platform::Registers;

// Keeps just the registers passed in, in call order, so comparing the whole list also catches an
// extra, missing or swapped call.
std::vector<Registers> calls_in() {
  std::vector<Registers> in;
  for (const auto& c : t::mouse_calls()) in.push_back(c.in);
  return in;
}

class Mouse : public ::testing::Test {
 protected:
  // Mode 0 is the 320-wide screen, where the driver counts two horizontal units per pixel.
  void SetUp() override { t::start_machine(0); }
  // Both buttons' counts back to 0, the log empty.
  void settle() {
    // Reading a count also clears it, so the values are thrown away. These reads are driver calls
    // themselves, four in all, which is why the log has to be emptied after the loop and not
    // before it.
    int16_t s, c;
    for (int16_t b : {0, 1}) {
      mouseottinfoppremuto(s, c, b);
      mouseottinfoprilasciato(s, c, b);
    }
    t::clear_mouse_calls();
  }
};

TEST_F(Mouse, CommandsPassExactlyTheirRegisters) {
  mousereset();
  mostramouse();
  nascondimouse();
  mouseimpostaposizione(160, 100);
  mouseimpostafinestra(10, 20, 300, 190);
  mouseimpostaposizione(-20000, 5);  // the doubled x is a 16-bit product
  // Horizontal values go out doubled and vertical ones unchanged: x 160 becomes 320, and the
  // window's 10 to 300 becomes 20 to 600. One window call makes two driver calls, 0x07 for the
  // columns and then 0x08 for the rows. The last x is -40000 + 65536 = 25536 once cut to 16 bits.
  EXPECT_EQ(calls_in(),
            (std::vector<Registers>{regs(0x21), regs(0x01), regs(0x02), regs(0x04, 0, 320, 100),
                                    regs(0x07, 0, 20, 600), regs(0x08, 0, 20, 190),
                                    regs(0x04, 0, uint16_t(-40000 + 65536), 5)}));
}

TEST_F(Mouse, RawPressAndReleaseDataReadAxAndBx) {
  t::move_mouse(100, 50);
  t::set_mouse_button(1, true);
  t::set_mouse_button(1, false);
  t::set_mouse_button(1, true);
  t::set_mouse_button(0, true);
  // Starting at -7, a value no answer here has, shows that both outputs are really written.
  int16_t stato = -7, conteggio = -7;
  mouseottinfoppremuto(stato, conteggio, 1);
  // The state word has bit 0 for the left button and bit 1 for the right, so 3 means both are down
  // at the time of the query, whichever button was asked about.
  EXPECT_EQ(stato, 3);
  EXPECT_EQ(conteggio, 2);
  mouseottinfoprilasciato(stato, conteggio, 1);
  EXPECT_EQ(stato, 3);
  EXPECT_EQ(conteggio, 1);
  mouseottinfoppremuto(stato, conteggio, 1);  // cleared by the first call
  EXPECT_EQ(conteggio, 0);
  EXPECT_EQ(calls_in(), (std::vector<Registers>{regs(0x05, 1), regs(0x06, 1), regs(0x05, 1)}));
}

// Division drops the fraction toward zero, so -1 gives 0 and -3 gives -1; an arithmetic shift
// right would give -1 and -2 instead.
TEST_F(Mouse, CoordmouseHalvesTheHorizontalTowardZero) {
  struct Case {
    int16_t driver_x, x;
  } cases[] = {{639, 319}, {1, 0}, {-1, 0}, {-3, -1}, {0, 0}, {-32768, -16384}};
  for (const Case& c : cases) {
    t::move_mouse(c.driver_x, -77);
    t::set_mouse_button(0, true);  // the button state in BX plays no part
    int16_t x = 5, y = 5;
    coordmouse(x, y);
    EXPECT_EQ(x, c.x) << "driver x " << c.driver_x;
    EXPECT_EQ(y, -77);
  }
  EXPECT_EQ(t::mouse_calls().back().in, regs(0x03));
}

// The left query wants a state of exactly 1 and the right one exactly 2. With both held the word
// is 3, so neither matches and even mousepremuto answers 0.
TEST_F(Mouse, PressQueriesLookAtTheWholeStateWord) {
  struct Case {
    bool left, right;
    int16_t spremuto, dpremuto, premuto;
  } cases[] = {{false, false, 0, 0, 0},
               {true, false, 1, 0, 1},
               {false, true, 0, 1, 1},
               {true, true, 0, 0, 0}};
  for (const Case& c : cases) {
    t::set_mouse_button(0, c.left);
    t::set_mouse_button(1, c.right);
    EXPECT_EQ(mousespremuto(), c.spremuto) << c.left << c.right;
    EXPECT_EQ(mousedpremuto(), c.dpremuto) << c.left << c.right;
    EXPECT_EQ(mousepremuto(), c.premuto) << c.left << c.right;
  }
}

TEST_F(Mouse, MousepremutoStopsAfterTheLeftButton) {
  t::set_mouse_button(0, true);
  t::clear_mouse_calls();
  EXPECT_EQ(mousepremuto(), 1);
  // The state is 1 at the first query, so the right button is not asked about and its press count
  // stays uncleared. In the second half the left query sees 2 and the right query has to follow.
  EXPECT_EQ(calls_in(), std::vector<Registers>{regs(0x05, 0)});
  t::set_mouse_button(0, false);
  t::set_mouse_button(1, true);
  t::clear_mouse_calls();
  EXPECT_EQ(mousepremuto(), 1);
  EXPECT_EQ(calls_in(), (std::vector<Registers>{regs(0x05, 0), regs(0x05, 1)}));
}

TEST_F(Mouse, LeftReleaseWhileTheRightIsHeldIsSpentAllTheSame) {
  t::set_mouse_button(0, true);
  t::set_mouse_button(1, true);
  // Comes after both presses so that only the releases below are counted and logged.
  settle();
  t::set_mouse_button(0, false);
  EXPECT_EQ(mousesrilasciato(), 0);  // state word 2
  t::set_mouse_button(1, false);
  EXPECT_EQ(mousesrilasciato(), 0);  // the left release was cleared by the first call
  EXPECT_EQ(mousedrilasciato(), 1);
  EXPECT_EQ(calls_in(), (std::vector<Registers>{regs(0x06, 0), regs(0x06, 0), regs(0x06, 1)}));
}

// One query clears the whole count, so two releases give a single 1 and then 0. A release made
// afterwards is counted afresh.
TEST_F(Mouse, TwoReleasesAnswerOnce) {
  for (int i = 0; i < 2; ++i) {
    t::set_mouse_button(0, true);
    t::set_mouse_button(0, false);
  }
  EXPECT_EQ(mousesrilasciato(), 1);
  EXPECT_EQ(mousesrilasciato(), 0);
  EXPECT_EQ(mousedrilasciato(), 0);
  t::set_mouse_button(0, true);
  t::set_mouse_button(0, false);
  EXPECT_EQ(mousesrilasciato(), 1);
}

TEST_F(Mouse, GetmouseBoundsAreInclusiveAndNotNormalised) {
  struct Case {
    int16_t x, y, inside;  // screen pixels
  } cases[] = {{20, 10, 1}, {10, 20, 1}, {15, 15, 1}, {21, 10, 0},
               {10, 9, 0},  {9, 15, 0},  {15, 21, 0}};
  for (const Case& c : cases) {
    // The driver's x is twice the pixel, since the library halves it: pixel 20 is placed as 40.
    t::move_mouse(int16_t(2 * c.x), c.y);
    int16_t mx = -1, my = -1;
    EXPECT_EQ(getmouse(10, 10, 20, 20, mx, my), c.inside) << c.x << "," << c.y;
    // The position is handed back even when it lies outside the rectangle.
    EXPECT_EQ(mx, c.x);
    EXPECT_EQ(my, c.y);
    EXPECT_EQ(getmouse(10, 10, 20, 20), c.inside) << c.x << "," << c.y;
  }
  // Driver x 30 is pixel 15, between 10 and 20, yet no x is both at least 20 and at most 10.
  t::move_mouse(30, 15);
  EXPECT_EQ(getmouse(20, 10, 10, 20), 0);  // reversed: nothing lies inside
  EXPECT_EQ(calls_in().back(), regs(0x03));
}

TEST_F(Mouse, MouseinitAnswersTheDriversAx) {
  // The driver's AX is returned as a signed value. The call is function 0x00, unlike mousereset,
  // which sends 0x21.
  EXPECT_EQ(mouseinit(), -1);
  EXPECT_EQ(calls_in(), std::vector<Registers>{regs(0x00)});
  t::uninstall_mouse_driver();
  EXPECT_EQ(mouseinit(), 0);
}

}  // namespace

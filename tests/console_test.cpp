#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/answers.h"
#include "platform/console/keyboard.h"
#include "platform/console/line_editor.h"
#include "platform/console/teletype.h"
#include "platform/crt/crt.h"
#include "platform/font/font8x8.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"

namespace {

using namespace platform;
using platform::test_access::pixel;

// Whether cell (column, row), counted from 0, shows the glyph of `byte` in the text colour.
bool cell_shows(int column, int row, uint8_t byte) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool ink = (font8x8[byte][std::size_t(y)] >> (7 - x)) & 1;
      if (pixel(column * 8 + x, row * 8 + y) != (ink ? kTextColor : 0)) return false;
    }
  return true;
}

TEST(Console, WritesAtTheCursorWrapsAndBreaksLines) {
  platform::test_access::start_machine(0);
  gotoxy(39, 2);
  put_text("abc\nd");
  EXPECT_TRUE(cell_shows(38, 1, 'a'));
  EXPECT_TRUE(cell_shows(39, 1, 'b'));
  EXPECT_TRUE(cell_shows(0, 2, 'c')) << "text wraps at the right edge";
  EXPECT_TRUE(cell_shows(0, 3, 'd')) << "a line break goes to column 1 of the next row";
  EXPECT_EQ(wherex(), 2);
  EXPECT_EQ(wherey(), 4);
  put_text("\x85");
  EXPECT_TRUE(cell_shows(1, 3, 0x85));
  EXPECT_EQ(platform::test_access::console_output(), "abc\nd\x85");
  gotoxy(0, 5);  // off the screen: ignored
  gotoxy(41, 5);
  EXPECT_EQ(wherex(), 3);
}

TEST(Console, ScrollsAtTheBottom) {
  platform::test_access::start_machine(0);
  gotoxy(1, 25);
  put_text("x\ny");
  EXPECT_TRUE(cell_shows(0, 23, 'x'));
  EXPECT_TRUE(cell_shows(0, 24, 'y'));
  EXPECT_EQ(wherey(), 25);
}

std::vector<int> heard;
void listen(int byte) { heard.push_back(byte); }

// What a page's text for screen readers is built from: the bytes given, the erased and the
// moves, each once (a tab is one byte, not the blanks it draws).
TEST(Console, TextListenerHearsTextEchoesErasuresAndMoves) {
  platform::test_access::start_machine(0);
  heard.clear();
  set_text_listener(listen);
  put_text("a\tb\n");
  gotoxy(1, 15);
  for (const uint8_t k : {uint8_t('7'), uint8_t('8'), uint8_t(8), uint8_t('9'), uint8_t(13)})
    push_key(k);
  std::string line;
  EXPECT_TRUE(edit_line(line));
  set_text_listener(nullptr);
  put_text("z");
  EXPECT_EQ(line, "79\n");
  const std::vector<int> want{'a', '\t', 'b', '\n', kTextMoved, '7', '8', kTextErased, '9', '\n'};
  EXPECT_EQ(heard, want);
}

TEST(Console, ReadIntUsesTheInputAndKeepsFailure) {
  platform::test_access::start_machine(0);
  platform::test_access::set_input("5 x 7\n");
  int16_t a = 0, b = 3, c = 4;
  EXPECT_TRUE(read_int(a));
  EXPECT_FALSE(read_int(b));
  EXPECT_FALSE(read_int(c));
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, 4);
}

TEST(Console, AnswersTypedOnTheScreenCountAsEchoThenTheInputEnds) {
  platform::test_access::start_machine(0);
  machine.console.answers = std::vector<int16_t>{5, -10};
  const uint64_t before = machine.activity.draws;
  std::string lines;
  ASSERT_TRUE(type_next_answer(lines));
  ASSERT_TRUE(type_next_answer(lines));
  EXPECT_FALSE(type_next_answer(lines));
  EXPECT_EQ(lines, "5\n-10\n");
  EXPECT_TRUE(cell_shows(0, 0, '5'));
  EXPECT_TRUE(cell_shows(2, 1, '0'));
  EXPECT_EQ(machine.input_log.echo_draws, machine.activity.draws - before);
  EXPECT_FALSE(machine.console.line_editing);
}

TEST(Console, AnswersAsStandardInputAllAtOnceAndTheReadsLogged) {
  platform::test_access::start_machine(0);
  machine.console.test_input.reset();
  machine.console.answers = std::vector<int16_t>{7, 0x7fff};
  int16_t a = 0, b = 0, c = 3;
  EXPECT_TRUE(read_int(a));
  EXPECT_TRUE(read_int(b));
  EXPECT_FALSE(read_int(c)) << "the input ends after the answers";
  EXPECT_EQ(c, 3);
  EXPECT_EQ(machine.input_log.answers, (std::vector<int16_t>{7, 32767}));
  EXPECT_TRUE(machine.input_log.read_attempted);
  EXPECT_EQ(machine.input_log.echo_draws, 0u);
}

TEST(Keyboard, KeyScriptAndTheEscAtTheEnd) {
  platform::test_access::start_machine(0, {{3, 'q'}});
  put_text(".");
  EXPECT_EQ(kbhit(), 0);
  put_text(".");
  EXPECT_EQ(kbhit(), 0);
  put_text(".");
  EXPECT_EQ(kbhit(), 1) << "the key is waiting before poll 3";
  EXPECT_EQ(kbhit(), 1) << "and stays waiting";
  EXPECT_EQ(getch(), 'q');
  put_text(".");
  EXPECT_EQ(kbhit(), 0) << "something was drawn since the last poll";
  EXPECT_EQ(kbhit(), 1) << "two polls with nothing drawn between: Esc";
  EXPECT_EQ(getch(), 27);
}

TEST(Keyboard, ScriptedKeyWaitsForItsPollEvenWhileTheProgramWaits) {
  platform::test_access::start_machine(0, {{4, 'a'}});
  for (int poll = 1; poll <= 3; ++poll) EXPECT_EQ(kbhit(), 0) << "poll " << poll;
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(getch(), 'a');
}

TEST(Keyboard, ExtendedKeysComeAsZeroAndScanCode) {
  platform::test_access::start_machine(0);
  push_extended_key(0x48);
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 0x48);
}

TEST(Crt, RandFollowsTheStandardsExampleGenerator) {
  platform::srand(1);
  EXPECT_EQ(platform::rand(), 16838);
  EXPECT_EQ(platform::rand(), 5758);
  EXPECT_EQ(platform::rand(), 10113);
  platform::srand(1);
  EXPECT_EQ(platform::rand(), 16838);
  platform::test_access::fix_clock(1234);
  EXPECT_EQ(platform::time(), 1234);
}

}  // namespace

// The terminal's status row: the console's current line, as far as the screen still shows it,
// as terminal text with the line editor's cursor, for pictures too small for their own text.

#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/display/terminal/cell_layout.h"
#include "platform/display/terminal/screen_text.h"
#include "platform/display/terminal/status_row.h"
#include "platform/graphics/graphics_library.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"

namespace {

using namespace platform::terminal;

// The machine's frame as the runtime pushes it while the line editor waits.
platform::FrameView editing_frame(bool cursor_on) {
  platform::FrameView f = platform::machine.frame();
  f.line_editing = true;
  f.text_cursor_on = cursor_on;
  return f;
}

TEST(StatusRow, ReadsTheConsolesCurrentLineOffTheScreen) {
  platform::test_access::start_machine(0);
  platform::put_text("Numero di magneti (5): \n");
  platform::put_text("Tempo di attivit\x85 (5): 12");
  int cursor = 0;
  // The second line, the cursor in the cell after what was typed, shown or in its dark half.
  EXPECT_EQ(status_text(editing_frame(true), 80, cursor), "Tempo di attivit\x85 (5): 12 ");
  EXPECT_EQ(cursor, 25);
  status_text(editing_frame(false), 80, cursor);
  EXPECT_EQ(cursor, -1);
  // Too narrow: the end of the line, with the cursor, stays in view.
  EXPECT_EQ(status_text(editing_frame(true), 10, cursor), "\x85 (5): 12 ");
  EXPECT_EQ(cursor, 9);
  // As terminal text: UTF-8, the cursor's cell inverted, the rest of the row cleared.
  EXPECT_EQ(status_row_bytes("ab\x85", 1, 23), "\x1b[24;1H\x1b[0ma\x1b[7mb\x1b[27m\xC3\xA0\x1b[K");
  // What the screen no longer shows is gone from the line as well.
  platform::clearviewport();
  EXPECT_EQ(text_row(platform::machine.frame(), platform::machine.text_cursor.row), "");
}

TEST(StatusRow, NeverReadsThePictureAsText) {
  platform::test_access::start_machine(0);
  platform::put_text("Tempo : ");
  // A picture over part of the console's line: a solid cell, and graphics text on the grid
  // that looks exactly like console text.
  platform::setfillstyle(1, 2);
  platform::bar(0, 0, 7, 7);
  platform::setcolor(15);
  platform::outtextxy(8 * 12, 0, "xyz");
  platform::bar(8 * 20, 0, 8 * 22 - 1, 7);
  EXPECT_EQ(text_row(platform::machine.frame(), 0), " empo :");
  // Solid cells and glyphs where the console wrote nothing, on a row of its own.
  platform::bar(0, 8, 319, 15);
  EXPECT_EQ(text_row(platform::machine.frame(), 1), "");
  // The console's own block glyph is text it wrote.
  platform::put_text("\n\xDB");
  EXPECT_EQ(text_row(platform::machine.frame(), 1), "\xDB");
}

TEST(StatusRow, TheConsolesTextScrollsWithTheScreen) {
  platform::test_access::start_machine(0);
  for (int i = 0; i < 30; ++i) platform::put_text("line " + std::to_string(i) + "\n");
  platform::put_text("typed");
  // 25 text rows: the first lines have scrolled off, the last row is the current line.
  const platform::FrameView f = platform::machine.frame();
  EXPECT_EQ(text_row(f, 24), "typed");
  EXPECT_EQ(text_row(f, 23), "line 29");
  EXPECT_EQ(text_row(f, 0), "line 6");
}

TEST(StatusRow, OnlyForPicturesTooSmallForTheirText) {
  EXPECT_TRUE(wants_status_row(fit_picture(80, 24)));
  EXPECT_TRUE(wants_status_row(fit_picture(300, 90)));
  EXPECT_FALSE(wants_status_row(fit_picture(400, 160)));
}

}  // namespace

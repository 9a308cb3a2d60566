// The console's text path: put_text, gotoxy and the line editor in any order with any bytes.
// The text cursor stays on the screen and nothing is drawn outside the mode.

#include <algorithm>
#include <string>

#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/console/line_editor.h"
#include "platform/console/teletype.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  land1_fuzz::Input in(data, size);
  platform::test_access::start_machine(0);
  const int columns = platform::text_columns(), rows = platform::text_rows();
  LAND1_FUZZ_CHECK(columns == 40 && rows == 25, "a 320 x 200 screen has 40 x 25 cells");
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    switch (in.byte() % 3) {
      case 0:
        platform::put_text(in.bytes(in.byte()));
        break;
      case 1: {
        const int column = int8_t(in.byte()), row = int8_t(in.byte());
        const platform::TextCursor before = platform::machine.text_cursor;
        platform::gotoxy(column, row);
        const bool on = column >= 1 && row >= 1 && column <= columns && row <= rows;
        const platform::TextCursor& c = platform::machine.text_cursor;
        LAND1_FUZZ_CHECK(on ? (c.column == column - 1 && c.row == row - 1)
                            : (c.column == before.column && c.row == before.row),
                         "gotoxy(%d, %d)", column, row);
        break;
      }
      case 2: {
        // Typed keys, then Enter twice: a trailing 0 takes the first as its scan code, so the
        // editor always has its line end.
        for (char k : in.bytes(in.byte())) platform::test_access::press_key(uint8_t(k));
        platform::test_access::press_key(13);
        platform::test_access::press_key(13);
        std::string line;
        if (platform::edit_line(line))
          LAND1_FUZZ_CHECK(!line.empty() && line.back() == '\n', "a line ends with its line feed");
        platform::clear_keys();
        break;
      }
    }
    const platform::TextCursor& c = platform::machine.text_cursor;
    LAND1_FUZZ_CHECK(c.column >= 0 && c.column < columns && c.row >= 0 && c.row < rows,
                     "text cursor at %d, %d", c.column, c.row);
  }
  const uint8_t* memory = platform::machine.video_bytes();
  LAND1_FUZZ_CHECK(std::all_of(memory + 320 * 200, memory + platform::kVideoMemoryBytes,
                               [](uint8_t b) { return b == 0; }),
                   "drawn outside the 320 x 200 mode");
  return 0;
}

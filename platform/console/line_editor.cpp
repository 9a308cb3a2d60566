#include "platform/console/line_editor.h"

#include "platform/console/keyboard.h"
#include "platform/console/teletype.h"

namespace platform {
namespace {

void erase_last_cell() {
  TextCursor& c = text_cursor();
  if (c.column > 0) {
    --c.column;
  } else if (c.row > 0) {
    --c.row;
    c.column = text_columns() - 1;
  } else {
    return;
  }
  draw_cell(c.column, c.row, ' ');
}

// Runs `draw`, counting its draws as the echo's.
template <class Draw>
void as_echo(Draw draw) {
  InputLog& log = machine.input_log;
  const uint64_t before = machine.activity.draws;
  log.echoing = true;
  log.echo_from = before;
  draw();
  const uint64_t echoed = machine.activity.draws - before;
  log.echo_draws += echoed;
  // The runtime's next look at the screen keeps its place among the program's own draws,
  // which a recording's frames follow whether or not the answers were echoed.
  machine.activity.service_at += echoed;
  log.echoing = false;
}

}  // namespace

LineEditing::LineEditing() { machine.console.line_editing = true; }
LineEditing::~LineEditing() { machine.console.line_editing = false; }

void echo(uint8_t byte) {
  as_echo([&] { teletype(byte); });
}

bool edit_line(std::string& line) {
  const LineEditing editing;
  std::string typed;
  for (;;) {
    const int k = getch();
    if (k == 0) {
      getch();  // a key with no character: its scan code is dropped
    } else if (k == 13 || k == 10) {
      echo('\n');
      line += typed;
      line += '\n';
      return true;
    } else if (k == 8 || k == 127) {
      if (!typed.empty()) {
        typed.pop_back();
        as_echo(erase_last_cell);
        tell_text_listener(kTextErased);
      }
    } else if ((k == 4 || k == 26) && typed.empty()) {
      return false;
    } else if (k >= 32) {
      typed += char(k);
      echo(uint8_t(k));
    }
  }
}

}  // namespace platform

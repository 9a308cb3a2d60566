/*
 * Feeds the preset integers to the console, either one per call with each key echoed, or all the
 * remaining ones as text. Both ways advance the same answers_used, so no answer is given twice.
 */
#include "platform/console/answers.h"

#include "platform/console/line_editor.h"
#include "platform/console/teletype.h"
#include "platform/machine/host.h"
#include "platform/machine/machine.h"

namespace platform {

bool has_answers() { return machine.console.answers.has_value(); }

bool type_next_answer(std::string& line) {
  ConsoleState& s = machine.console;
  if (!s.answers || s.answers_used >= s.answers->size()) return false;
  const std::string typed = std::to_string((*s.answers)[s.answers_used++]);
  const LineEditing editing;
  for (char c : typed) {
    host().answer_key_typed();
    echo(uint8_t(c));
  }
  host().answer_key_typed();
  echo('\n');
  line += typed;
  line += '\n';
  return true;
}

bool take_answers(std::string& text) {
  ConsoleState& s = machine.console;
  if (!s.answers || s.answers_used >= s.answers->size()) return false;
  for (; s.answers_used < s.answers->size(); ++s.answers_used)
    text += std::to_string((*s.answers)[s.answers_used]) + ' ';
  // The last separator becomes the line end: 3 and 5 give "3 5\n". The early return guarantees at
  // least one answer was appended.
  text.back() = '\n';
  return true;
}

}  // namespace platform

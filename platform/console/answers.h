#pragma once
// The integer input given beforehand (LAND1_ANSWERS) as the console's source: where the
// user would type, each answer is typed on the screen as if by the user, one key after the
// other, then Enter; where standard input would be read, the answers are that input. After
// the last answer the input ends.

#include <string>

namespace platform {

// Whether the machine has answers given beforehand.
bool has_answers();

// Appends the next answer typed on the screen, with its '\n'; false when none is left.
bool type_next_answer(std::string& line);

// Appends every answer left at once, as standard input would give them; false when none
// is left.
bool take_answers(std::string& text);

}  // namespace platform

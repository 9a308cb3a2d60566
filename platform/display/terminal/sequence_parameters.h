#pragma once
// The numbers of an escape sequence's parameters, as keys and terminal replies carry them.

#include <string_view>
#include <vector>

namespace platform::terminal {

// "1;5" as {1, 5}; a missing number is 0, huge ones are capped at 1000000; other bytes are
// skipped. Never empty.
std::vector<int> sequence_parameters(std::string_view s);

}  // namespace platform::terminal

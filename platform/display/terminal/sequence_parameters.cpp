#include "platform/display/terminal/sequence_parameters.h"

#include <algorithm>

namespace platform::terminal {

std::vector<int> sequence_parameters(std::string_view s) {
  std::vector<int> out(1, 0);
  for (char c : s) {
    if (c == ';')
      out.push_back(0);
    else if (c >= '0' && c <= '9')
      out.back() = std::min(out.back() * 10 + (c - '0'), 1000000);
  }
  return out;
}

}  // namespace platform::terminal

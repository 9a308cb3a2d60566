#include "graph/lung_string.h"

#include <cstddef>

int16_t lung_string(const char* string) {
  // Counted in a size_t, so that a long string is never read out of bounds.
  std::size_t n = 0;
  while (string[n] != 0) ++n;
  return int16_t(n);
}

#include "platform/runtime/crt.h"

#include <optional>

#include "platform/runtime/runtime.h"

namespace platform {
namespace {

uint32_t next = 1;
std::optional<int64_t> fixed_clock;

}  // namespace

int rand() {
  next = next * 1103515245u + 12345u;
  return int((next / 65536u) % 32768u);
}

void srand(unsigned seed) { next = seed; }

std::time_t time(std::time_t* t) {
  const std::optional<int64_t> clock = fixed_clock ? fixed_clock : settings().clock;
  const std::time_t now = clock ? std::time_t(*clock) : std::time(nullptr);
  if (t) *t = now;
  return now;
}

namespace testing_hooks {
void set_clock(const int64_t* seconds) {
  fixed_clock = seconds ? std::optional<int64_t>(*seconds) : std::nullopt;
}
}  // namespace testing_hooks

}  // namespace platform

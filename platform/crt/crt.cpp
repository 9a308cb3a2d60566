#include "platform/crt/crt.h"

#include "platform/machine/host.h"
#include "platform/machine/machine.h"

namespace platform {

int rand() {
  uint32_t& next = machine.random_next;
  next = next * 1103515245u + 12345u;
  return int((next / 65536u) % 32768u);
}

void srand(unsigned seed) { machine.random_next = seed; }

std::time_t time(std::time_t* t) {
  host().start();  // the settings may fix the clock
  const std::time_t now = machine.clock ? std::time_t(*machine.clock)
                                        : std::time(nullptr) - std::time_t(machine.clock_held);
  InputLog& log = machine.input_log;
  if (!log.clock)
    log.clock = int64_t(now);
  else if (*log.clock != int64_t(now))
    log.clock_varied = true;
  if (t) *t = now;
  return now;
}

}  // namespace platform

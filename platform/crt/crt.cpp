#include "platform/crt/crt.h"

#include "platform/machine/host.h"
#include "platform/machine/machine.h"

namespace platform {

int rand() {
  RandomMoments& marks = machine.random_moments;
  if (marks.draws_at_last != machine.activity.draws) {
    marks.draws_at_last = machine.activity.draws;
    marks.taken_there = 0;
  }
  if (++marks.taken_there == 2 && machine.activity.draws > 0 &&
      marks.moments.size() < kMostRandomMoments)
    marks.moments.push_back(machine.input_log.program_draws(machine.activity.draws));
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

#include "platform/runtime/runtime_core.h"
#include "platform/runtime/title.h"

// The run's recipe, from what the machine logged of its input.

namespace platform {

Recipe Runtime::recipe_now(bool mid_run) const {
  const InputLog& log = machine.input_log;
  Recipe r;
  r.program = program_name();
  r.version = LAND1_VERSION;
  r.clock = log.clock;
  r.exact = !log.clock_varied && settings_.clock_exact;
  if (log.read_attempted) r.answers = log.answers;
  r.keys.reserve(log.keys.size());
  for (const SeenKey& k : log.keys) r.keys.push_back({k.poll, k.byte});
  r.from = settings_.from;
  if (mid_run) r.stop = log.program_draws(machine.activity.draws);
  return r;
}

}  // namespace platform

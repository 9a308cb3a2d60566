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
  if (mid_run) r.stop = log.program_draws(machine.activity.draws);
  // A moment to show first after the capture's own means nothing to it.
  if (settings_.from && (!r.stop || *settings_.from <= *r.stop)) r.from = settings_.from;
  return r;
}

}  // namespace platform

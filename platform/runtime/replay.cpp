#include <algorithm>

#include "platform/runtime/recipe_file.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_core.h"
#include "platform/runtime/title.h"

// A replay: LAND1_REPLAY's recipe as the settings, and the run's end at the recipe's stop.

namespace platform {

std::string use_replay(Settings& s) {
  const std::string shown = "LAND1_REPLAY=" + printable_value(s.replay, 4096) + ": ";
  if (s.clock || s.answers || s.keys_given || s.stop)
    return shown +
           "the recipe gives the clock, answers, keys and stop: LAND1_CLOCK, LAND1_ANSWERS, "
           "LAND1_KEYS and LAND1_STOP cannot be set with it";
  Recipe r;
  std::string error;
  if (!read_recipe_file(s.replay, r, error)) return shown + error;
  if (r.program != program_name())
    return shown + "a recipe of " + printable_value(r.program) + ", not of " + program_name();
  s.clock = r.clock;
  s.clock_exact = r.exact;
  s.answers = r.answers;
  s.keys = r.keys;
  s.keys_given = true;
  s.stop = r.stop;
  return {};
}

void Runtime::schedule_service() {
  Activity& a = machine.activity;
  a.service_at = a.draws + chunk_;
  if (!settings_.stop) return;
  // Echo draws do not count: the stop's draw count lies that much further on.
  const uint64_t at = *settings_.stop + machine.input_log.echo_draws;
  if (at > a.draws) a.service_at = std::min(a.service_at, at);
}

void Runtime::check_stop() {
  if (!settings_.stop || process_ending_) return;
  const InputLog& log = machine.input_log;
  if (log.program_draws(machine.activity.draws) < *settings_.stop) return;
  // Keys the capture's run took after its last draw still come first.
  if (script_ && script_->next_poll_event() != UINT64_MAX) return;
  if (log.keys.size() < settings_.keys.size()) return;
  ended_from_outside_ = true;
  platform::exit(0);
}

}  // namespace platform

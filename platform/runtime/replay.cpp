#include "platform/runtime/recipe_file.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_core.h"
#include "platform/runtime/title.h"

// A replay: LAND1_REPLAY's recipe as the settings.

namespace platform {

std::string use_replay(Settings& s) {
  const std::string shown = "LAND1_REPLAY=" + printable_value(s.replay, 4096) + ": ";
  if (s.clock || s.answers || s.keys_given || s.stop || s.from)
    return shown +
           "the recipe gives the clock, answers, keys, from and stop: LAND1_CLOCK, "
           "LAND1_ANSWERS, LAND1_KEYS, LAND1_FROM and LAND1_STOP cannot be set with it";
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
  s.from = r.from;
  if (s.from && s.stop && *s.from > *s.stop) return shown + "its from comes after its stop";
  return {};
}

}  // namespace platform

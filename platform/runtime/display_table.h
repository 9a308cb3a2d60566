#pragma once
// The displays a program can use, as rows of a table: the runtime takes its settings' names,
// its default choice and its error messages from here.

#include <memory>
#include <span>
#include <string>

#include "platform/runtime/display.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/speaker_output.h"

namespace platform {

struct DisplayRow {
  const char* name;  // the value of LAND1_VIDEO
  // Empty when the display can be used here, else why not. `by_default`: the default choice
  // asks, which may need more than an explicit one.
  std::string (*unavailable)(bool by_default);
  // The display, once unavailable() said it can be used.
  std::unique_ptr<Display> (*create)(const Settings& settings, InputSink& input);
  std::unique_ptr<SpeakerOutput> (*speaker)();
  // Paced at 20000 pixels a second unless LAND1_SPEED says otherwise; else full speed.
  bool paced;
};

// The table, in the order of the default choice: the first usable row wins. Installed once,
// before main (by the platform's own table).
void use_display_table(std::span<const DisplayRow> rows);

}  // namespace platform

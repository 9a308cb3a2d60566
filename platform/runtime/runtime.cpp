#include "platform/runtime/runtime.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/runtime_core.h"
#include "platform/runtime/setting_names.h"

// Start-up: the settings read, the display chosen from the table and made, the runtime set
// up for it. The other jobs live in their own files beside this one.

namespace platform {
namespace {

std::span<const DisplayRow> table;

// Functions' statics, so that a build can set them from another file's initializer.
Environment& settings_source() {
  static Environment source;
  return source;
}
SettingsRule& settings_rule() {
  static SettingsRule rule;
  return rule;
}
std::function<std::vector<std::string>()>& settings_notes() {
  static std::function<std::vector<std::string>()> notes;
  return notes;
}

// A name that is no setting is one line each, and the run goes on.
void tell_unknown_names() {
  const std::vector<std::string> notes =
      settings_source() ? (settings_notes() ? settings_notes()() : std::vector<std::string>())
                        : unknown_variable_notes(environ);
  for (const std::string& note : notes) std::fprintf(stderr, "land1: %s\n", note.c_str());
}

std::vector<std::string> display_names() {
  std::vector<std::string> names;
  for (const DisplayRow& row : table) names.emplace_back(row.name);
  return names;
}

// Ends the program before graphics start: one line, status 2.
[[noreturn]] void refuse(const std::string& line) {
  std::fprintf(stderr, "land1: %s\n", line.c_str());
  std::_Exit(2);
}

}  // namespace

Runtime& runtime() {
  static Runtime* r = new Runtime;  // lives as long as the process, through atexit
  return *r;
}

void Runtime::begin_process() {
  if (process_ready_) return;
  process_ready_ = true;
  install_signal_handlers();
  std::atexit(shutdown_at_exit);
}

void Runtime::start() {
  if (started_) return;
  started_ = true;
  const std::vector<std::string> names = display_names();
  const Environment getenv = [](const char* n) -> const char* { return std::getenv(n); };
  tell_unknown_names();
  const ParsedSettings parsed =
      parse_settings(settings_source() ? settings_source() : getenv, names);
  if (!parsed.error.empty()) refuse(parsed.error);
  if (settings_rule()) {
    const std::string why = settings_rule()(parsed.settings);
    if (!why.empty()) refuse(why);
  }
  Settings s = parsed.settings;
  if (!s.replay.empty()) {
    const std::string why = use_replay(s);
    if (!why.empty()) refuse(why);
  }
  const DisplayRow* chosen = nullptr;
  if (s.video.empty()) {
    for (const DisplayRow& row : table)
      if (row.unavailable(true).empty()) {
        chosen = &row;
        break;
      }
    if (!chosen) refuse("LAND1_VIDEO: no display can be used here");
  } else {
    for (const DisplayRow& row : table)
      if (s.video == row.name) chosen = &row;
    const std::string why = chosen->unavailable(false);
    if (!why.empty())
      refuse("LAND1_VIDEO=" + s.video + ": a valid choice, but not usable here: " + why);
  }
  s.video = chosen->name;
  settings_ = std::move(s);
  display_ = chosen->create(settings_, *this);
  speaker_ = chosen->speaker();
  speed_ = chosen->paced ? 20000 : 0;
  configure();
  begin_process();
}

bool Runtime::use(Settings settings) {
  const DisplayRow* row = nullptr;
  for (const DisplayRow& r : table)
    if (settings.video == r.name) row = &r;
  if (!row || !row->unavailable(false).empty()) return false;
  started_ = true;
  if (display_) display_->shutdown();
  settings_ = std::move(settings);
  display_ = row->create(settings_, *this);
  speaker_ = row->speaker();
  speed_ = row->paced ? 20000 : 0;
  graphics_ = false;
  closed_picture_.reset();
  shut_down_ = false;
  configure();
  begin_process();
  return true;
}

void Runtime::configure() {
  traits_ = display_->traits();
  if (settings_.speed_given) speed_ = settings_.speed.value_or(0);
  pace_in_chunks();
  pixels_at_ = 0;
  paced_at_ = Clock::now();
  frames_ = FrameSchedule(traits_.frame_interval);
  script_.reset();
  if (traits_.scripted_keys || settings_.keys_given) script_.emplace(settings_.keys);
  if (settings_.clock) machine.clock = settings_.clock;
  machine.console.answers = settings_.answers;
  captures_.set_scale(settings_.capture_scale);
  captures_.on_captured([this](const std::string& path) {
    if (display_) display_->captured(path);
  });
  captures_.drop_recording();
  recorded_ = false;
  paused_ = false;
  ended_from_outside_ = false;
  title_.clear();
}

void use_display_table(std::span<const DisplayRow> rows) {
  table = rows;
  set_host(&runtime());
}

void use_settings_source(Environment source, std::function<std::vector<std::string>()> notes,
                         SettingsRule rule) {
  settings_source() = std::move(source);
  settings_notes() = std::move(notes);
  settings_rule() = std::move(rule);
}

const char* setting_value(const char* name) {
  return settings_source() ? settings_source()(name) : std::getenv(name);
}

const Settings& settings() { return runtime().current_settings(); }

uint64_t pixels_per_second() { return runtime().speed(); }

bool start_runtime(Settings settings) { return runtime().use(std::move(settings)); }

void stop_runtime() { runtime().shutdown(); }

SpeakerOutput* speaker_output() { return runtime().speaker_output(); }

Recipe current_recipe() { return runtime().current_recipe(); }

void describe_waits(ProgramWaits waits) { runtime().describe_waits(std::move(waits)); }

}  // namespace platform

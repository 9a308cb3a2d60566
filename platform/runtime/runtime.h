#pragma once
/// @file
/// The life of the process on the platform: settings read at first use, the display chosen
/// from the table, frames pushed to it, input taken from it, the signals, and the one exit
/// path that every way of ending goes through.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/display.h"
#include "platform/runtime/recipe.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/speaker_output.h"
#include "platform/runtime/title.h"

namespace platform {

/// The settings; the first call reads them, and a value that cannot be used ends the
/// program here with one line on standard error and status 2.
const Settings& settings();

/// A source's own rules on top of the program's: the one line saying why `settings` cannot be
/// used there (naming the variable, as the program's refusals do), or empty.
using SettingsRule = std::function<std::string(const Settings& settings)>;

/// Where the settings are read from at the first use: the process environment unless a build
/// says otherwise before (the web page reads its address). Names are the variables' names.
/// `notes` gives the lines for the names there that are no setting (unknown_key_notes); the
/// process environment's are unknown_variable_notes(environ). Settings that break the source's
/// `rule` are refused as a value the program cannot use is.
void use_settings_source(Environment source, std::function<std::vector<std::string>()> notes = {},
                         SettingsRule rule = {});

/// The value of `name` (LAND1_...) where the settings are read from, for a setting that the
/// program reads itself: what it refuses natively it then refuses in the page too. Null when
/// it is not set.
const char* setting_value(const char* name);

/// Ends the program through the normal exit path: the screenshot is written, the display
/// closed, the terminal restored, standard output flushed.
[[noreturn]] void exit(int status);

/// Ends the program now if a signal asked for it (SIGINT, SIGTERM: 128 + signal; SIGHUP: 0).
void check_signals();

/// One of those signals arrived: the program is ending on it. A display then waits for its
/// device only a bounded time (a terminal that does not read must not keep the program).
/// Async-signal-safe.
bool ending_on_signal();

/// Pacing of single-pixel writes (LAND1_SPEED); 0 is as fast as possible.
uint64_t pixels_per_second();

/// Starts the runtime on the settings given instead of the environment's (for programs that
/// embed the platform, and tests): the display they name, as the table makes it; a runtime
/// already running is replaced, graphics off. The machine's fixed clock follows `settings`.
/// False, and nothing changed, when that display cannot be used here.
bool start_runtime(Settings settings);

/// What the exit path does, without ending the process: the screenshot written, the display
/// and the speaker closed.
void stop_runtime();

/// The run's recipe as a capture taken now keeps it: while the program runs with this moment;
/// during the exit path with it only when the run was ended from outside (a signal, the
/// display, a replay's stop).
Recipe current_recipe();

/// The speaker output in use (null before start).
SpeakerOutput* speaker_output();

/// From now on the title says "asking answer 2 of 4" while the dialogue waits and "finished:
/// Esc or q ends it" at the end's wait, instead of "waiting for a key". Reads no settings.
void describe_waits(ProgramWaits waits);

}  // namespace platform

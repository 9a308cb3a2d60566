#pragma once
// The web display: the screen on the page's canvas, the page's keyboard and mouse, the
// speaker through Web Audio, and the page's address as the settings.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/display.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/speaker_output.h"

namespace platform::web {

// Always empty: a page always has its canvas.
std::string unavailable(bool by_default);

std::unique_ptr<Display> create(const Settings& settings, InputSink& input);

std::unique_ptr<SpeakerOutput> create_speaker();

// The settings as the page's query gives them (read once, at the first call).
Environment page_environment();

// A line for each of the query's names that no setting reads.
std::vector<std::string> page_notes();

}  // namespace platform::web

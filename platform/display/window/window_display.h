#pragma once
// The window display: the screen in an SDL2 window, its keyboard and mouse; and the speaker
// through SDL audio.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/display.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/speaker_output.h"

namespace platform::window {

// Empty when a window can be opened here: a desktop to talk to (DISPLAY or WAYLAND_DISPLAY)
// whose video SDL can start; else why not.
std::string unavailable(bool by_default);

std::unique_ptr<Display> create(const Settings& settings, InputSink& input);

std::unique_ptr<SpeakerOutput> create_speaker();

// Frames the window display has presented since the process started (for measurements).
uint64_t frames_presented();

}  // namespace platform::window

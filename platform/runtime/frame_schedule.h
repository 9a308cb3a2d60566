#pragma once
// When the next frame is due: the screen (video memory, colour registers, the mouse cursor,
// the blinking text cursor) changed since the last one, or a redraw was asked for, and a
// frame interval has passed.

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/machine/frame_view.h"
#include "platform/machine/geometry.h"

namespace platform {

// What is drawn over the picture: the mouse arrow's pixel, the text cursor's cell; and
// whether the program uses the mouse (a display may ask for its reports only then).
struct Overlays {
  std::optional<Point> mouse, text;
  bool mouse_in_use = false;
  bool operator==(const Overlays&) const = default;

  static Overlays of(const FrameView& f) { return {f.cursor, f.text_cursor(), f.mouse_in_use}; }
};

class FrameSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameSchedule(std::chrono::microseconds interval = {}) : interval_(interval) {}

  bool enabled() const { return interval_.count() > 0; }
  // Something differs from the last frame shown.
  bool changed(uint64_t draws, const Overlays& overlays) const {
    return redraw_ || draws != draws_ || overlays != overlays_;
  }
  bool due(Clock::time_point now, uint64_t draws, const Overlays& overlays) const {
    return enabled() && now >= next_ && changed(draws, overlays);
  }
  Clock::time_point next() const { return next_; }
  void ask_redraw() { redraw_ = true; }

  // A frame of this state goes out now; returns its serial number. Frames keep to a grid of
  // intervals while the screen keeps changing; after a pause the grid starts afresh instead
  // of catching up.
  uint64_t shown(Clock::time_point now, uint64_t draws, const Overlays& overlays) {
    next_ = (now - next_ >= interval_ ? now : next_) + interval_;
    draws_ = draws;
    overlays_ = overlays;
    redraw_ = false;
    return ++serial_;
  }

 private:
  std::chrono::microseconds interval_;
  Clock::time_point next_{};
  uint64_t draws_ = UINT64_MAX;
  Overlays overlays_;
  bool redraw_ = false;
  uint64_t serial_ = 0;
};

}  // namespace platform

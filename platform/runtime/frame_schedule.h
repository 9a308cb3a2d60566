#pragma once
// When the next frame is due: the screen (video memory, colour registers, the mouse cursor)
// changed since the last one, or a redraw was asked for, and a frame interval has passed.

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/machine/frame_view.h"
#include "platform/machine/geometry.h"

namespace platform {

class FrameSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameSchedule(std::chrono::microseconds interval = {}) : interval_(interval) {}

  bool enabled() const { return interval_.count() > 0; }
  // Something differs from the last frame shown.
  bool changed(uint64_t draws, std::optional<Point> cursor) const {
    return redraw_ || draws != draws_ || cursor != cursor_;
  }
  bool due(Clock::time_point now, uint64_t draws, std::optional<Point> cursor) const {
    return enabled() && now >= next_ && changed(draws, cursor);
  }
  Clock::time_point next() const { return next_; }
  void ask_redraw() { redraw_ = true; }

  // A frame of this state goes out now; returns its serial number. Frames keep to a grid of
  // intervals while the screen keeps changing; after a pause the grid starts afresh instead
  // of catching up.
  uint64_t shown(Clock::time_point now, uint64_t draws, std::optional<Point> cursor) {
    next_ = (now - next_ >= interval_ ? now : next_) + interval_;
    draws_ = draws;
    cursor_ = cursor;
    redraw_ = false;
    return ++serial_;
  }

 private:
  std::chrono::microseconds interval_;
  Clock::time_point next_{};
  uint64_t draws_ = UINT64_MAX;
  std::optional<Point> cursor_;
  bool redraw_ = false;
  uint64_t serial_ = 0;
};

}  // namespace platform

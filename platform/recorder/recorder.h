#pragma once
// A run recorded as an animated GIF on the emulated PC's time: a frame at most every 20 ms of
// that time and only when the screen changed, each frame the rectangle that changed (the
// whole screen when the colour registers did), the last frame held 3 s. Every frame decoded
// is the video memory through the colour registers, as a screenshot shows it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/frame_view.h"
#include "platform/recorder/emulated_time.h"
#include "platform/recorder/gif_encoder.h"

namespace platform {

class Recorder {
 public:
  static constexpr uint64_t kFrameSpacing = 20000;  // microseconds: 2/100 s
  static constexpr uint16_t kFinalHold = 300;       // hundredths of a second

  bool active() const { return active_; }
  // The recording's clock; the caller tells it what passed.
  EmulatedTime& time() { return time_; }

  // Starts with `first` at time 0, pictures at `capture_scale` (capture_scale.h; 0: exact).
  bool start(const FrameView& first, int capture_scale, std::string& error);

  // The screen now, at draw count `draws` (the same count: the same screen). A frame is taken
  // when 20 ms of emulated time passed since the last one and the screen differs.
  void offer(const FrameView& frame, uint64_t draws);

  // The text of a comment written after the last frame (empty: none).
  void set_comment(std::string text) { comment_ = std::move(text); }

  // `last` as the final frame, then the whole file to `path` (temporary file and rename).
  // The recorder is idle afterwards, whatever the result.
  bool finish(const FrameView& last, const std::string& path, std::string& error);

  // Stops without writing anything.
  void cancel() { active_ = false; }

  Size mode() const { return mode_; }

 private:
  // When a frame taken now shows on the timeline.
  uint64_t frame_time();
  // Takes `frame` at time `at` if it differs from what the animation shows.
  void take(const FrameView& frame, uint64_t at);
  // Writes the frame waiting for its delay, now known to end at `until`.
  void flush_pending(uint16_t delay_cs);

  bool active_ = false;
  EmulatedTime time_;
  GifEncoder gif_;
  Size mode_, size_;
  int scale_ = 0;
  std::vector<uint8_t> shown_, current_;  // the animation's picture so far; the screen now
  GifPalette shown_palette_{}, current_palette_{};
  uint64_t draws_ = UINT64_MAX;  // the draw count the last frame showed
  bool change_seen_ = false;     // a new draw count was seen, first at changed_at_
  uint64_t changed_at_ = 0;
  // The last frame taken waits for the next one to know its delay.
  Rect pending_rect_;
  std::vector<uint8_t> pending_pixels_;
  GifPalette pending_palette_{};
  uint64_t pending_at_ = 0;
  std::string error_;  // the first failure; the recording then only runs out
  std::string comment_;
};

}  // namespace platform

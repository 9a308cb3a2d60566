#pragma once
// A run recorded as an animated GIF on the emulated PC's time: a frame at most every 20 ms of
// that time and only when the screen looks different, the last frame held 3 s. Every frame
// decoded is the video memory through the colour registers, as a screenshot shows it. The
// frames go to the file as they are made (frame_packer.h says how they are kept small), so
// that a recording costs the same memory however long it runs.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/machine/frame_view.h"
#include "platform/recorder/emulated_time.h"
#include "platform/recorder/frame_packer.h"
#include "platform/recorder/gif_encoder.h"
#include "platform/recorder/global_colors.h"

namespace platform {

class Recorder {
 public:
  static constexpr uint64_t kFrameSpacing = 20000;  // microseconds: 2/100 s
  static constexpr uint16_t kFinalHold = 300;       // hundredths of a second

  bool active() const { return active_; }
  // The recording's clock; the caller tells it what passed.
  EmulatedTime& time() { return time_; }

  // Starts with `first` at time 0, pictures at `capture_scale` (capture_scale.h; 0: exact),
  // written to `out` from its current position as the recording goes (`out` stays the
  // caller's: it is left open). False with a reason when the file cannot be started.
  bool start(std::FILE* out, const FrameView& first, int capture_scale, std::string& error);

  // The screen now, at draw count `draws` (the same count: the same screen). A frame is taken
  // when 20 ms of emulated time passed since the last one and the screen looks different.
  void offer(const FrameView& frame, uint64_t draws);

  // The text of a comment written after the last frame (empty: none).
  void set_comment(std::string text) { comment_ = std::move(text); }

  // `last` as the final frame, the comment, the end of the file; the file is then whole and
  // flushed. False with the first failure of the whole recording (a full disk, say), and the
  // file is then to be abandoned. The recorder is idle afterwards, whatever the result.
  bool finish(const FrameView& last, std::string& error);

  // Stops without writing anything more.
  void cancel();

  Size mode() const { return mode_; }

 private:
  // When a frame taken now shows on the timeline.
  uint64_t frame_time();
  // Takes `frame` at time `at` if it looks different from what the animation shows.
  void take(const FrameView& frame, uint64_t at);
  // Writes the frame waiting for its delay, now known.
  void flush_pending(uint16_t delay_cs);

  bool active_ = false;
  EmulatedTime time_;
  GifEncoder gif_;
  GlobalColors global_;
  FramePacker packer_;
  Size mode_;
  ScreenColors shown_, current_;  // what the animation shows so far; the screen now
  uint64_t draws_ = UINT64_MAX;   // the draw count the last frame showed
  bool change_seen_ = false;      // a new draw count was seen, first at changed_at_
  uint64_t changed_at_ = 0;
  // The last frame taken waits for the next one to know its delay.
  GifImage pending_;
  uint64_t pending_at_ = 0;
  std::string error_;  // the first failure; the recording then only runs out
  std::string comment_;
};

}  // namespace platform

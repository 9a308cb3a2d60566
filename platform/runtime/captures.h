#pragma once
// The pictures a run leaves: the recording (LAND1_RECORD, or started and stopped with the hot
// key), the hot key's screenshots, and the name of the file last written for the title.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/machine/frame_view.h"
#include "platform/recorder/recorder.h"
#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/replacement.h"

namespace platform {

class Captures {
 public:
  using Clock = std::chrono::steady_clock;

  // `f(path)` is called with each recording's and screenshot's file once it is in place.
  void on_captured(std::function<void(const std::string& path)> f) { captured_ = std::move(f); }

  // Pictures at the LAND1_CAPTURE_SCALE setting (capture_scale.h).
  void set_scale(int capture_scale) { scale_ = capture_scale; }

  bool recording() const { return recorder_.active(); }

  // Recording to `path` starts with `first`; `paced` single-pixel writes so far. The frames
  // go to an unnamed file as they come; `path` is replaced only when the recording ends. A
  // name the hot key chose (`named_here`) is claimed instead, and while another file has it
  // the recording takes the next free land1-NNNN.gif.
  void start_recording(const std::string& path, const FrameView& first, uint64_t paced,
                       bool named_here = false);
  // The recording ends with `last`, `paced` pixel writes so far at `speed`, and is put in
  // place of `path` with the run's `recipe`.
  void stop_recording(const FrameView& last, uint64_t paced, uint64_t speed,
                      const std::string& recipe);
  // A recording still running is dropped unwritten (the runtime starts afresh).
  void drop_recording() {
    recorder_.cancel();
    file_.abandon();
  }

  // The emulated PC's time, while recording: `paced` pixel writes so far at `speed`, and
  // the screen as it is at draw count `draws`.
  void on_screen(const FrameView& frame, uint64_t draws, uint64_t paced, uint64_t speed) {
    if (!recorder_.active()) return;
    recorder_.time().pixels(paced, speed);
    recorder_.offer(frame, draws);
  }
  void on_delay(unsigned ms) {
    if (recorder_.active()) recorder_.time().add(uint64_t(ms) * 1000);
  }
  void on_wait(Clock::duration waited, uint64_t draws) {
    if (!recorder_.active()) return;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(waited).count();
    recorder_.time().waited(us > 0 ? uint64_t(us) : 0, draws);
  }

  // The screen to the next free land1-NNNN.png, with the run's `recipe`: a name another file
  // took meanwhile is passed over, never replaced.
  void screenshot(const FrameView& frame, const std::string& recipe);
  // The hot key: a recording to the next free land1-NNNN.gif starts, or the one running ends
  // (with the run's `recipe`).
  void toggle_recording(const FrameView& frame, uint64_t paced, uint64_t speed,
                        const std::string& recipe);

  // A capture could not be taken or written (its line was printed): the run ends with status
  // 1 where it would have ended with 0.
  bool failed() const { return failed_; }

  // The file written in the last two seconds, or empty.
  std::string just_written(Clock::time_point now) const {
    return now < written_until_ ? written_ : std::string();
  }

 private:
  void wrote(const std::string& path);
  // The next free land1-NNNN.`extension`; without one, says so and counts as failed.
  std::optional<std::string> free_name(const char* extension);
  // Prints "land1: cannot VERB PATH: ERROR".
  void failed(const std::string& path, const std::string& error, const char* verb = "write");

  int scale_ = kDefaultCaptureScale;
  Replacement file_;  // the recording's file while it runs
  std::function<void(const std::string& path)> captured_;
  Recorder recorder_;
  std::string path_;
  std::string written_;
  Clock::time_point written_until_{};
  bool failed_ = false;
};

}  // namespace platform

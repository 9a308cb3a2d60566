#include "platform/recorder/recorder.h"

#include <algorithm>

#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"

namespace platform {
namespace {

uint16_t centiseconds_between(uint64_t from_us, uint64_t to_us) {
  // From whole hundredths of the timeline, so that rounding never adds up over many frames.
  const uint64_t cs = to_us / 10000 - from_us / 10000;
  return uint16_t(std::min<uint64_t>(cs, UINT16_MAX));
}

GifPalette palette_of(const FrameView& frame) {
  GifPalette out;
  for (std::size_t i = 0; i < 256; ++i)
    for (std::size_t c = 0; c < 3; ++c) out[3 * i + c] = level_to_8bit(frame.dac[i][c]);
  return out;
}

}  // namespace

void Recorder::cancel() {
  active_ = false;
  gif_.abandon();
}

bool Recorder::start(std::FILE* out, const FrameView& first, int capture_scale,
                     std::string& error) {
  cancel();
  time_ = {};
  error_.clear();
  comment_.clear();
  mode_ = first.size;
  const Size size = capture_size(mode_, capture_scale);
  const GifPalette registers = palette_of(first);
  if (!gif_.open(out, size, capture_scale > 0 ? 0 : gif_aspect_byte(mode_), registers, error))
    return false;
  // A table written once and for all must be the one the screen starts with.
  if (gif_.seekable())
    global_.start_empty();
  else
    global_.start_fixed(registers);
  packer_.start(mode_, size);
  shown_.take(first);
  packer_.pack(nullptr, shown_, global_, pending_);  // the first frame: the whole screen
  pending_at_ = 0;
  draws_ = UINT64_MAX;
  change_seen_ = false;
  active_ = true;
  return true;
}

void Recorder::offer(const FrameView& frame, uint64_t draws) {
  if (!active_ || draws == draws_ || frame.size != mode_) return;
  const uint64_t now = time_.microseconds();
  if (!change_seen_) {
    change_seen_ = true;
    changed_at_ = now;
  }
  if (now < pending_at_ + kFrameSpacing) return;
  draws_ = draws;
  take(frame, frame_time());
}

uint64_t Recorder::frame_time() {
  // A change shows from when it was first seen (a delay or a wait may have passed since),
  // but never closer than the frames' spacing to the frame before.
  const uint64_t seen = change_seen_ ? changed_at_ : time_.microseconds();
  change_seen_ = false;
  return std::max(seen, pending_at_ + kFrameSpacing);
}

void Recorder::take(const FrameView& frame, uint64_t at) {
  current_.take(frame);
  GifImage next;
  if (!packer_.pack(&shown_, current_, global_, next)) return;
  flush_pending(centiseconds_between(pending_at_, at));
  pending_ = std::move(next);
  pending_at_ = at;
  std::swap(shown_, current_);
}

void Recorder::flush_pending(uint16_t delay_cs) {
  if (!error_.empty()) return;
  pending_.delay_cs = delay_cs;
  gif_.add_frame(pending_, error_);
}

bool Recorder::finish(const FrameView& last, std::string& error) {
  if (!active_) return error = "not recording", false;
  active_ = false;
  // The end comes when it comes; only the frames' spacing is kept.
  if (last.size == mode_) take(last, frame_time());
  flush_pending(kFinalHold);
  if (error_.empty() && !comment_.empty()) gif_.add_comment(comment_, error_);
  if (error_.empty()) gif_.finish(global_.table(), error_);
  gif_.abandon();
  if (!error_.empty()) return error = error_, false;
  return true;
}

}  // namespace platform

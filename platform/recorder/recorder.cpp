#include "platform/recorder/recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/replace_file.h"
#include "platform/screenshot/screenshot.h"

namespace platform {
namespace {

uint16_t centiseconds_between(uint64_t from_us, uint64_t to_us) {
  // From whole hundredths of the timeline, so that rounding never adds up over many frames.
  const uint64_t cs = to_us / 10000 - from_us / 10000;
  return uint16_t(std::min<uint64_t>(cs, UINT16_MAX));
}

void palette_of(const FrameView& frame, GifPalette& out) {
  for (std::size_t i = 0; i < 256; ++i)
    for (std::size_t c = 0; c < 3; ++c) out[3 * i + c] = level_to_8bit(frame.dac[i][c]);
}

// The smallest rectangle holding every pixel where `a` and `b` differ; empty when none does.
Rect changed_rect(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Size size) {
  const auto w = std::size_t(size.width);
  int top = -1, bottom = -1, left = size.width, right = -1;
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* ra = a.data() + std::size_t(y) * w;
    const uint8_t* rb = b.data() + std::size_t(y) * w;
    if (std::memcmp(ra, rb, w) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int l = 0;
    while (ra[l] == rb[l]) ++l;
    int r = size.width - 1;
    while (ra[r] == rb[r]) --r;
    left = std::min(left, l);
    right = std::max(right, r);
  }
  if (top < 0) return {};
  return Rect::from_corners(left, top, right, bottom);
}

}  // namespace

bool Recorder::start(const FrameView& first, int capture_scale, std::string& error) {
  active_ = false;
  time_ = {};
  error_.clear();
  comment_.clear();
  mode_ = first.size;
  scale_ = capture_scale;
  size_ = capture_size(mode_, scale_);
  const std::size_t bytes = std::size_t(size_.width) * std::size_t(size_.height);
  current_.assign(bytes, 0);
  shown_.assign(bytes, 0);
  stretch_pixels(first.pixels, mode_, current_.data(), size_);
  palette_of(first, current_palette_);
  if (!gif_.open(size_, scale_ > 0 ? 0 : gif_aspect_byte(mode_), current_palette_, error))
    return false;
  // The first frame is the whole screen.
  shown_ = current_;
  shown_palette_ = current_palette_;
  pending_rect_ = {{0, 0}, size_};
  pending_pixels_ = current_;
  pending_palette_ = current_palette_;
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
  stretch_pixels(frame.pixels, mode_, current_.data(), size_);
  palette_of(frame, current_palette_);
  // A decoder keeps the colours it already drew outside a frame's rectangle: new colour
  // registers must repaint the whole screen.
  const Rect rect = current_palette_ != shown_palette_ ? Rect{{0, 0}, size_}
                                                       : changed_rect(shown_, current_, size_);
  if (rect.size.width <= 0) return;
  flush_pending(centiseconds_between(pending_at_, at));
  pending_rect_ = rect;
  pending_pixels_.resize(std::size_t(rect.size.width) * std::size_t(rect.size.height));
  for (int y = 0; y < rect.size.height; ++y)
    std::memcpy(pending_pixels_.data() + std::size_t(y) * std::size_t(rect.size.width),
                current_.data() + std::size_t(rect.top() + y) * std::size_t(size_.width) +
                    std::size_t(rect.left()),
                std::size_t(rect.size.width));
  pending_palette_ = current_palette_;
  pending_at_ = at;
  std::swap(shown_, current_);
  shown_palette_ = current_palette_;
}

void Recorder::flush_pending(uint16_t delay_cs) {
  if (!error_.empty()) return;
  gif_.add_frame(pending_rect_, pending_pixels_.data(), pending_palette_, delay_cs, error_);
}

bool Recorder::finish(const FrameView& last, const std::string& path, std::string& error) {
  if (!active_) return error = "not recording", false;
  active_ = false;
  // The end comes when it comes; only the frames' spacing is kept.
  if (last.size == mode_) take(last, frame_time());
  flush_pending(kFinalHold);
  if (error_.empty() && !comment_.empty()) gif_.add_comment(comment_, error_);
  if (error_.empty()) gif_.finish(error_);
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  const std::vector<uint8_t>& bytes = gif_.bytes();
  return replace_file(
      path,
      [&](std::FILE* file, std::string& why) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return true;
        why = std::strerror(errno ? errno : EIO);
        return false;
      },
      error);
}

}  // namespace platform

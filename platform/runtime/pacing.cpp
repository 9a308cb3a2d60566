#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/runtime/runtime_core.h"

// Pacing: single-pixel writes at the speed's rate, slept in slices that keep the display
// served, and the program's own delays.

namespace platform {
namespace {

// Sleeps until `t`. In a page the browser draws and takes input only while the program
// sleeps through its event loop, which a plain sleep would not give back.
void pause_until(Runtime::Clock::time_point t) {
#ifdef __EMSCRIPTEN__
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(t - Runtime::Clock::now()).count();
  emscripten_sleep(unsigned(std::clamp<int64_t>(ms, 0, 1000)));
#else
  std::this_thread::sleep_until(t);
#endif
}

}  // namespace

void Runtime::pace_in_chunks() {
  // Service often enough to pace smoothly (2 ms of pixels) and to present frames in time;
  // while recording, for each 20 ms frame of the recording's time too.
  chunk_ = speed_ ? std::max<uint64_t>(1, speed_ / 500) : 4096;
  if (captures_.recording()) chunk_ = std::min<uint64_t>(chunk_, (speed_ ? speed_ : 20000) / 50);
  chunk_ = std::max<uint64_t>(chunk_, 1);
  const uint64_t was = machine.activity.service_at;
  schedule_service();
  machine.activity.service_at = std::min(was, machine.activity.service_at);
}

void Runtime::sleep_serving(Clock::time_point end) {
  // In slices short enough for a frame to be presented and a signal acted on in time.
  constexpr auto kSlice = std::chrono::milliseconds(10);
  auto paused_before = paused_for_;
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    pause_until(std::min(end, now + kSlice));
    check_signals();
    serve_display(Clock::now());
    end += paused_for_ - paused_before;  // a pause stops this time too
    paused_before = paused_for_;
  }
}

void Runtime::pace() {
  const Activity& a = machine.activity;
  const uint64_t pixels = a.draws - a.unpaced;
  const auto now = Clock::now();
  // The counters started again (a fresh machine): so does the schedule.
  if (pixels < pixels_at_) {
    pixels_at_ = pixels;
    paced_at_ = now;
    return;
  }
  // Capped so the conversion stays defined; that is still days of pixels at speed 1.
  constexpr double kLongestStep = 1e6;  // seconds
  const double ahead = std::min(double(pixels - pixels_at_) / double(speed_), kLongestStep);
  const auto due =
      paced_at_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ahead));
  constexpr auto kCatchUp = std::chrono::milliseconds(50);
  pixels_at_ = pixels;
  if (due + kCatchUp < now) {
    // After a pause (the dialogue, a wait for a key) start afresh instead of catching up.
    paced_at_ = now;
    return;
  }
  // However long the step (a second per pixel at speed 1), its time is slept, not skipped.
  paced_at_ = due;
  sleep_serving(due);
}

void Runtime::service() {
  check_signals();
  start();
  check_stop();
  start_recording_if_due();
  if (traits_.film) hold_for_film(Display::Moment::watched);
  if (speed_) pace();
  serve_display(Clock::now());
  schedule_service();
}

void Runtime::delay(unsigned ms) {
  start();
  if (graphics_) {
    present_if_due(Clock::now());  // the screen as the delay starts
    captures_.on_delay(ms);
  }
  sleep_serving(Clock::now() + std::chrono::milliseconds(ms));
}

void Runtime::answer_key_typed() {
  start();
  if (!speed_) return;
  // A key every 120 ms at the default speed, slower or faster with it, at most one a second.
  constexpr uint64_t kKeyAtDefault = 120 * 20000;  // milliseconds times pixels a second
  delay(unsigned(std::min<uint64_t>(1000, kKeyAtDefault / speed_)));
}

}  // namespace platform

#include "platform/display/window/window_display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/console/keyboard.h"
#include "platform/display/window/speaker_output.h"
#include "platform/display/window/window_presenter.h"
#include "platform/machine/machine.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/runtime.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrame = std::chrono::microseconds(16667);  // 60 Hz
// Input is taken this often while the program draws: a key ends a run within a frame.
constexpr auto kInputInterval = std::chrono::milliseconds(2);

uint64_t frames_before = 0;  // frames of windows already closed
WindowPresenter* open_presenter = nullptr;

// The program's side of the window: it hands frames to the presenter's thread at most 60
// times a second, and only when the screen changed, and turns what the user did into keys,
// mouse driver input or the end of the program.
class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(const Settings& settings) : zoom_(settings.scale.value_or(0)) {}
  ~WindowDisplay() override { shutdown(); }

  void open(int width, int height) override;
  void close() override;
  void service() override;
  void wait_for_input(int ms) override;
  void on_poll(uint64_t, bool) override { service(); }
  void shutdown() override;
  void speaker(unsigned hz) override { speaker_.set(hz); }

 private:
  bool frame_pending() const;
  void snapshot();
  void snapshot_if_due(Clock::time_point now);
  void deliver(const WindowInput& input);

  int zoom_;
  WindowPresenter presenter_;
  bool open_ = false;
  int width_ = 0, height_ = 0;
  FrameSnapshot frame_;  // reused, so a frame costs no allocation
  uint64_t shown_draws_ = 0;
  bool shown_cursor_ = false;
  int shown_x_ = 0, shown_y_ = 0;
  Clock::time_point next_frame_{}, input_at_{};  // when the next frame may go
  SpeakerOutput speaker_;
};

void WindowDisplay::open(int width, int height) {
  close();
  width_ = width;
  height_ = height;
  snapshot();
  std::string error;
  if (!presenter_.start(std::move(frame_), zoom_, error)) {
    std::fprintf(stderr, "land1: cannot open a window: %s\n", error.c_str());
    platform::exit(1);
  }
  frame_ = {};
  open_ = true;
  open_presenter = &presenter_;
  next_frame_ = Clock::now() + kFrame;
}

void WindowDisplay::close() {
  if (!open_) return;
  open_ = false;
  presenter_.stop();
  frames_before += presenter_.frames_presented();
  open_presenter = nullptr;
}

void WindowDisplay::shutdown() {
  // The window and the sound device close now; the rest of SDL (its connection to the
  // desktop, loaded libraries) goes with the process.
  close();
  speaker_.close();
}

bool WindowDisplay::frame_pending() const {
  if (activity.draws != shown_draws_) return true;
  const bool shown = mouse_cursor_shown();
  if (shown != shown_cursor_) return true;
  if (!shown) return false;
  int x = 0, y = 0;
  mouse_cursor_pixel(x, y);
  return x != shown_x_ || y != shown_y_;
}

void WindowDisplay::snapshot() {
  shown_draws_ = activity.draws;
  shown_cursor_ = mouse_cursor_shown();
  if (shown_cursor_) mouse_cursor_pixel(shown_x_, shown_y_);
  frame_.width = width_;
  frame_.height = height_;
  frame_.pixels.resize(std::size_t(width_) * std::size_t(height_));
  std::memcpy(frame_.pixels.data(), video_memory, frame_.pixels.size());
  std::memcpy(frame_.dac.data(), dac, sizeof dac);
  frame_.cursor = shown_cursor_;
  frame_.cursor_x = shown_x_;
  frame_.cursor_y = shown_y_;
}

void WindowDisplay::snapshot_if_due(Clock::time_point now) {
  if (!open_ || now < next_frame_ || !frame_pending()) return;
  // Frames keep to a 60 Hz grid while the screen keeps changing; after a pause the grid
  // starts afresh instead of catching up.
  next_frame_ = (now - next_frame_ >= kFrame ? now : next_frame_) + kFrame;
  snapshot();
  presenter_.show(frame_);
}

void WindowDisplay::deliver(const WindowInput& input) {
  for (const KeyAction& k : input.keys) {
    if (k.kind == KeyAction::extended)
      push_extended_key(k.code);
    else
      push_key(k.code);
  }
  for (const WindowInput::Mouse& m : input.mouse) {
    mouse_moved_to_pixel(m.x, m.y);
    if (m.button >= 0) mouse_button_changed(m.button, m.down);
  }
  if (input.closed) platform::exit(0);
}

void WindowDisplay::service() {
  if (!open_) return;
  const auto now = Clock::now();
  if (now - input_at_ >= kInputInterval) {
    input_at_ = now;
    deliver(presenter_.take_input(std::chrono::milliseconds(0)));
  }
  snapshot_if_due(now);
}

void WindowDisplay::wait_for_input(int ms) {
  const auto wait = std::chrono::milliseconds(std::max(ms, 1));
  if (!open_) {
    // No window, so no key can come: just do not spin.
    std::this_thread::sleep_for(wait);
    return;
  }
  deliver(presenter_.take_input(std::chrono::milliseconds(0)));
  auto now = Clock::now();
  snapshot_if_due(now);
  if (key_waiting()) return;
  auto until = wait;
  if (frame_pending()) {
    // Wake up in time for the frame that is due.
    const auto due = std::chrono::ceil<std::chrono::milliseconds>(next_frame_ - now);
    until = std::clamp(due, std::chrono::milliseconds(0), wait);
  }
  deliver(presenter_.take_input(until));
  input_at_ = now = Clock::now();
  snapshot_if_due(now);
}

}  // namespace

bool window_display_available() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  // The platform handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::unique_ptr<Display> make_window_display(const Settings& settings) {
  if (!window_display_available()) return nullptr;
  return std::make_unique<WindowDisplay>(settings);
}

uint64_t window_frames_presented() {
  return frames_before + (open_presenter ? open_presenter->frames_presented() : 0);
}

}  // namespace platform

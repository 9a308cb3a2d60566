#include "platform/display/window/window_display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/console/keyboard.h"
#include "platform/display/window/frame.h"
#include "platform/display/window/key_translation.h"
#include "platform/display/window/picture_geometry.h"
#include "platform/display/window/speaker_output.h"
#include "platform/machine/machine.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/runtime.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrame = std::chrono::microseconds(16667);  // 60 Hz
// Events are taken this often while the program draws: a key ends a run within a frame.
constexpr auto kEventInterval = std::chrono::milliseconds(2);

uint64_t frames_presented = 0;

int mouse_button_index(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(const Settings& settings) : zoom_(settings.scale) {}
  ~WindowDisplay() override { shutdown(); }

  void open(int width, int height) override;
  void close() override;
  void service() override;
  void wait_for_input(int ms) override;
  void on_poll(uint64_t, bool) override { service(); }
  void shutdown() override;
  void speaker(unsigned hz) override { speaker_.set(hz); }

 private:
  void take_events();
  void handle(const SDL_Event& e);
  bool frame_pending() const;
  void present(Clock::time_point now);
  void present_if_due(Clock::time_point now);
  void mouse_at(int x, int y);

  std::optional<int> zoom_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> frame_;
  // What the last frame showed, so that an unchanged screen is not presented again.
  uint64_t shown_draws_ = 0;
  bool shown_cursor_ = false;
  int shown_cursor_x_ = 0, shown_cursor_y_ = 0;
  bool redraw_ = true;  // the window itself needs its picture again (resized, exposed)
  Clock::time_point presented_at_{};
  Clock::time_point events_at_{};
  SpeakerOutput speaker_;
  bool video_started_ = false;
};

void WindowDisplay::open(int width, int height) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  video_started_ = true;
  width_ = width;
  height_ = height;
  const Size picture = picture_size(width, height);
  int zoom = 1;
  if (zoom_) {
    zoom = *zoom_;
  } else {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) zoom = default_zoom(picture, {usable.w, usable.h});
  }
  // Huge LAND1_SCALE values are the user's wish, but the window size must stay an int.
  zoom = std::clamp(zoom, 1, 16384 / std::max(1, picture.w));
  window_ = SDL_CreateWindow("LAND1", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             picture.w * zoom, picture.h * zoom, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) return;
  SDL_SetWindowMinimumSize(window_, std::max(1, picture.w / 2), std::max(1, picture.h / 2));
  // Nearest neighbour: every screen pixel stays a sharp block at any size.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  SDL_StartTextInput();
  // The first frame is ready before the window appears, so it never shows garbage.
  present(Clock::now());
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  redraw_ = true;
}

void WindowDisplay::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void WindowDisplay::shutdown() {
  close();
  speaker_.close();
  if (video_started_) SDL_Quit();
  video_started_ = false;
}

bool WindowDisplay::frame_pending() const {
  if (redraw_ || activity.draws != shown_draws_) return true;
  const bool shown = mouse_cursor_shown();
  if (shown != shown_cursor_) return true;
  if (!shown) return false;
  int x = 0, y = 0;
  mouse_cursor_pixel(x, y);
  return x != shown_cursor_x_ || y != shown_cursor_y_;
}

void WindowDisplay::present(Clock::time_point now) {
  presented_at_ = now;
  shown_draws_ = activity.draws;
  redraw_ = false;
  build_frame(video_memory, dac, width_, height_, frame_);
  shown_cursor_ = mouse_cursor_shown();
  if (shown_cursor_) {
    mouse_cursor_pixel(shown_cursor_x_, shown_cursor_y_);
    draw_arrow(frame_, width_, height_, shown_cursor_x_, shown_cursor_y_);
  }
  // The desktop's pointer gives way to the driver's arrow while that is shown.
  SDL_ShowCursor(shown_cursor_ ? SDL_DISABLE : SDL_ENABLE);
  if (!renderer_ || !texture_) return;
  SDL_UpdateTexture(texture_, nullptr, frame_.data(), width_ * int(sizeof(uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const Rect r = picture_rect(picture_size(width_, height_), {out_w, out_h});
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  ++frames_presented;
}

void WindowDisplay::present_if_due(Clock::time_point now) {
  if (window_ && now - presented_at_ >= kFrame && frame_pending()) present(now);
}

void WindowDisplay::mouse_at(int x, int y) {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const Rect r = picture_rect(picture_size(width_, height_), {w, h});
  int px = 0, py = 0;
  window_point_to_pixel(r, {width_, height_}, x, y, px, py);
  mouse_moved_to_pixel(px, py);
}

void WindowDisplay::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: platform::exit(0);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) platform::exit(0);
      redraw_ = true;  // resized, exposed, shown: paint the picture again
      break;
    case SDL_KEYDOWN: {
      const KeyAction a = translate_key(e.key.keysym.sym, e.key.keysym.mod);
      if (a.kind == KeyAction::byte) push_key(a.code);
      else if (a.kind == KeyAction::extended) push_extended_key(a.code);
      else if (a.kind == KeyAction::toggle_fullscreen && !e.key.repeat && window_) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        redraw_ = true;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (uint8_t b : text_to_cp437(e.text.text)) push_key(b);
      break;
    case SDL_MOUSEMOTION: mouse_at(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int b = mouse_button_index(e.button.button); b >= 0) {
        mouse_at(e.button.x, e.button.y);
        mouse_button_changed(b, e.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    default: break;
  }
}

void WindowDisplay::take_events() {
  if (!video_started_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void WindowDisplay::service() {
  const auto now = Clock::now();
  if (now - events_at_ >= kEventInterval) {
    events_at_ = now;
    take_events();
  }
  present_if_due(now);
}

void WindowDisplay::wait_for_input(int ms) {
  if (!window_) {
    // No window, so no key can come; just do not spin.
    take_events();
    SDL_Delay(Uint32(std::max(ms, 1)));
    return;
  }
  take_events();
  auto now = Clock::now();
  present_if_due(now);
  if (key_waiting()) return;
  auto wait = std::chrono::milliseconds(std::max(ms, 0));
  if (frame_pending()) {
    // Wake up in time for the frame that is due.
    const auto until_frame =
        std::chrono::ceil<std::chrono::milliseconds>(presented_at_ + kFrame - now);
    wait = std::clamp(until_frame, std::chrono::milliseconds(0), wait);
  }
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, int(wait.count()))) {
    handle(e);
    take_events();
  }
  events_at_ = now = Clock::now();
  present_if_due(now);
}

}  // namespace

bool window_display_available() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  // The platform handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  static const bool available = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return available;
}

std::unique_ptr<Display> make_window_display(const Settings& settings) {
  if (!window_display_available()) return nullptr;
  return std::make_unique<WindowDisplay>(settings);
}

uint64_t window_frames_presented() { return frames_presented; }

}  // namespace platform

#include "platform/display/window/window_display.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/display/window/desktop_manager.h"
#include "platform/display/window/sdl_speaker.h"
#include "platform/display/window/window_presenter.h"

namespace platform::window {
namespace {

constexpr auto kFrame = std::chrono::microseconds(16667);  // 60 Hz
// Input is taken this often while the program draws: a key ends a run within a frame.
constexpr auto kInputInterval = std::chrono::milliseconds(2);

uint64_t frames_before = 0;  // frames of windows already closed
WindowPresenter* open_presenter = nullptr;

void copy_frame(const FrameView& view, FrameSnapshot& out) {
  out.width = view.size.width;
  out.height = view.size.height;
  out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
  std::memcpy(out.pixels.data(), view.pixels, out.pixels.size());
  std::memcpy(out.dac.data(), view.dac, sizeof out.dac);
  out.cursor = view.cursor.has_value();
  out.cursor_x = view.cursor ? view.cursor->x : 0;
  out.cursor_y = view.cursor ? view.cursor->y : 0;
  const std::optional<Point> text = view.text_cursor();
  out.text_cursor = text.has_value();
  out.text_column = text ? text->x : 0;
  out.text_row = text ? text->y : 0;
}

// The program's side of the window: it hands the frames it is given to the presenter's
// thread and turns what the user did into input.
class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(const Settings& settings) {
    options_.zoom = settings.scale.value_or(0);
    options_.square_pixels = settings.square_pixels;
  }
  ~WindowDisplay() override { close(); }

  DisplayTraits traits() const override {
    DisplayTraits t;
    t.frame_interval = kFrame;
    t.input_interval = kInputInterval;
    return t;
  }

  void open(const FrameView& first) override {
    close();
    copy_frame(first, frame_);
    std::string error;
    options_.title = title_;
    if (!presenter_.start(std::move(frame_), options_, error)) {
      std::fprintf(stderr, "land1: cannot open a window: %s\n", error.c_str());
      std::exit(1);
    }
    frame_ = {};
    open_ = true;
    open_presenter = &presenter_;
  }

  void close() override {
    if (!open_) return;
    open_ = false;
    presenter_.stop();
    frames_before += presenter_.frames_presented();
    open_presenter = nullptr;
  }

  void present(const FrameView& frame) override {
    if (!open_) return;
    copy_frame(frame, frame_);  // reused, so a frame costs no allocation
    presenter_.show(frame_);
  }

  void take_input(InputSink& sink, std::chrono::milliseconds wait) override {
    if (!open_) {
      // No window, so no key can come: just do not spin.
      if (wait.count() > 0) std::this_thread::sleep_for(wait);
      return;
    }
    const WindowInput input = presenter_.take_input(wait);
    for (const KeyAction& k : input.keys) {
      if (k.kind == KeyAction::hotkey)
        sink.hotkey(Hotkey(k.code));
      else if (k.kind == KeyAction::extended)
        sink.extended_key(k.code);
      else
        sink.key(k.code);
    }
    for (const WindowInput::Mouse& m : input.mouse) {
      sink.mouse_moved({m.x, m.y});
      if (m.button >= 0) sink.mouse_button(m.button, m.down);
    }
    if (input.interrupted) sink.interrupted();
    if (input.closed) sink.quit();
  }

  void set_title(const std::string& title) override {
    title_ = title;
    if (open_) presenter_.set_title(title_);
  }

  // The window closes now; the rest of SDL (its connection to the desktop, loaded
  // libraries) goes with the process.
  void shutdown() override { close(); }

  bool stranded() const override { return connection_lost(); }

 private:
  WindowOptions options_;
  WindowPresenter presenter_;
  bool open_ = false;
  FrameSnapshot frame_;
  std::string title_ = "LAND1";  // until the runtime says otherwise
};

}  // namespace

std::string unavailable(bool) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool has_x11 = x11 && *x11, has_wayland = wayland && *wayland;
  const char* why = "needs a desktop to open it on (DISPLAY or WAYLAND_DISPLAY)";
  if (!has_x11 && !has_wayland) return why;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return "";
  // The platform handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only the desktops the environment names: when they do not answer, SDL would otherwise
  // fall back to a driver that shows nothing. SDL_VIDEODRIVER, when set, still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, has_x11 && has_wayland ? "x11,wayland"
                                    : has_x11              ? "x11"
                                                           : "wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return why;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && std::strstr(asked, driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return why;
  }
  return "";
}

std::unique_ptr<Display> create(const Settings& settings, InputSink&) {
  return std::make_unique<WindowDisplay>(settings);
}

std::unique_ptr<SpeakerOutput> create_speaker() { return std::make_unique<SdlSpeaker>(); }

uint64_t frames_presented() {
  return frames_before + (open_presenter ? open_presenter->frames_presented() : 0);
}

}  // namespace platform::window

#include "platform/display/terminal/terminal_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/console/keyboard.h"
#include "platform/display/terminal/cell_layout.h"
#include "platform/display/terminal/cell_renderer.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/display/terminal/input_decoder.h"
#include "platform/display/terminal/terminal_modes.h"
#include "platform/machine/machine.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/runtime.h"
#include "platform/screenshot/screenshot.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using terminal::ColourMode;

constexpr auto kFrameInterval = std::chrono::microseconds(1000000 / 30);
constexpr auto kInputInterval = std::chrono::milliseconds(1);

int64_t to_ms(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

ColourMode colour_mode_from_environment() {
  const char* c = std::getenv("COLORTERM");
  const std::string_view v = c ? c : "";
  return v.find("truecolor") != std::string_view::npos || v.find("24bit") != std::string_view::npos
             ? ColourMode::truecolor
             : ColourMode::cube256;
}

terminal::CellLayout current_layout() {
  struct winsize ws {};
  int cols = 80, rows = 24, cw = 1, ch = 2;
  if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
    // The cells' real shape when the terminal tells its size in pixels.
    if (ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row) {
      cw = ws.ws_xpixel / ws.ws_col;
      ch = ws.ws_ypixel / ws.ws_row;
    }
  }
  return terminal::fit_picture(cols, rows, cw, ch);
}

class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(ColourMode mode, int key_fd) : mode_(mode), key_fd_(key_fd) {}

  void open(int width, int height) override {
    width_ = width;
    height_ = height;
    ensure_raw();
    terminal::take_resize();
    terminal::enter_graphics_screen();
    layout_ = current_layout();
    encoder_.invalidate();
    open_ = true;
    present(Clock::now(), true);
  }

  void close() override {
    open_ = false;
    terminal::leave_graphics_screen();
    terminal::restore_keys();
    raw_ = false;
  }

  void service() override {
    ensure_raw();
    const auto now = Clock::now();
    if (now - input_at_ >= kInputInterval) {
      input_at_ = now;
      read_input(0);
    }
    present(now, false);
  }

  void wait_for_input(int ms) override {
    ms = std::max(ms, 0);
    ensure_raw();
    auto now = Clock::now();
    present(now, false);
    // Wake for input, for the frame that is due, or for a lone Esc to count as a key.
    auto until = now + std::chrono::milliseconds(ms);
    if (open_ && (dirty() || resize_pending_) && next_frame_ < until) until = next_frame_;
    if (const auto d = decoder_.deadline()) {
      const auto esc_at = Clock::time_point(std::chrono::milliseconds(*d));
      if (esc_at < until) until = esc_at;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    read_input(int(std::clamp<int64_t>(wait, 0, ms)));
    now = Clock::now();
    input_at_ = now;
    present(now, false);
  }

  void shutdown() override {
    open_ = false;
    terminal::leave_graphics_screen();
    terminal::restore_keys();
    raw_ = false;
  }

 private:
  void ensure_raw() {
    if (!raw_) raw_ = terminal::enter_raw_keys(key_fd_);
  }

  bool dirty() const { return activity.draws != drawn_at_ || pointer() != drawn_pointer_; }

  std::optional<std::pair<int, int>> pointer() const {
    if (!mouse_cursor_shown()) return std::nullopt;
    int x = 0, y = 0;
    mouse_cursor_pixel(x, y);
    return std::pair(x, y);
  }

  // Takes what the terminal sent within `timeout_ms` into the key queue and mouse driver.
  void read_input(int timeout_ms) {
    struct pollfd p {
      key_fd_, POLLIN, 0
    };
    const int r = ::poll(&p, 1, timeout_ms);
    std::vector<terminal::InputEvent> events;
    if (r > 0) {
      if (p.revents & POLLIN) {
        char buf[4096];
        const ssize_t n = ::read(key_fd_, buf, sizeof buf);
        if (n > 0)
          decoder_.feed(std::string_view(buf, std::size_t(n)), to_ms(Clock::now()), events);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
          hang_up();
      } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        hang_up();
      }
    }
    decoder_.expire(to_ms(Clock::now()), events);
    for (const auto& e : events) apply(e);
  }

  // The terminal is gone: the program ends at once and cleanly.
  [[noreturn]] void hang_up() { platform::exit(0); }

  void apply(const terminal::InputEvent& e) {
    using Kind = terminal::InputEvent::Kind;
    switch (e.kind) {
      case Kind::key:
        push_key(e.code);
        break;
      case Kind::extended_key:
        push_extended_key(e.code);
        break;
      case Kind::mouse: {
        if (!open_) break;
        int x = 0, y = 0;
        terminal::cell_to_pixel(layout_, width_, height_, e.col, e.row, x, y);
        mouse_moved_to_pixel(x, y);
        if (e.action != terminal::InputEvent::Mouse::move)
          mouse_button_changed(e.button, e.action == terminal::InputEvent::Mouse::press);
        break;
      }
    }
  }

  // Sends a frame when one is due: something changed and the previous frame is a frame
  // interval old (at once when `now_due`).
  void present(Clock::time_point now, bool now_due) {
    if (!open_) return;
    if (terminal::take_resize()) resize_pending_ = true;
    if (!now_due && ((!dirty() && !resize_pending_) || now < next_frame_)) return;
    if (resize_pending_) {
      resize_pending_ = false;
      layout_ = current_layout();
      encoder_.invalidate();
    }
    const auto ptr = pointer();
    drawn_at_ = activity.draws;
    drawn_pointer_ = ptr;
    const Picture picture = capture_picture(width_, height_);
    const std::string bytes = encoder_.encode(terminal::render_cells(picture, layout_, mode_, ptr));
    if (!bytes.empty() && !terminal::write_all(bytes)) hang_up();
    next_frame_ = now + kFrameInterval;
  }

  ColourMode mode_;
  int key_fd_;
  bool raw_ = false, open_ = false, resize_pending_ = false;
  int width_ = 320, height_ = 200;
  terminal::CellLayout layout_;
  terminal::FrameEncoder encoder_;
  terminal::InputDecoder decoder_;
  uint64_t drawn_at_ = UINT64_MAX;
  std::optional<std::pair<int, int>> drawn_pointer_;
  Clock::time_point next_frame_{}, input_at_{};
};

}  // namespace

std::unique_ptr<Display> make_terminal_display(const Settings&) {
  if (!isatty(1)) return nullptr;
  // Answers may come from a pipe while the keys come from the terminal itself.
  int key_fd = 0;
  if (!isatty(0)) {
    key_fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (key_fd < 0) return nullptr;
    if (!isatty(key_fd)) {
      ::close(key_fd);
      return nullptr;
    }
  }
  return std::make_unique<TerminalDisplay>(colour_mode_from_environment(), key_fd);
}

}  // namespace platform

#include "platform/display/terminal/terminal_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/console/console.h"
#include "platform/display/terminal/cell_layout.h"
#include "platform/display/terminal/cell_renderer.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/display/terminal/input_decoder.h"
#include "platform/display/terminal/status_row.h"
#include "platform/display/terminal/terminal_modes.h"
#include "platform/runtime/runtime.h"
#include "platform/screenshot/screenshot.h"

namespace platform::terminal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrameInterval = std::chrono::microseconds(1000000 / 30);
constexpr auto kInputInterval = std::chrono::milliseconds(1);

int64_t to_ms(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

ColorMode color_mode_from_environment() {
  return color_mode_for(std::getenv("COLORTERM"), std::getenv("TERM"));
}

// The picture's place on the terminal; `status_row` gets the row (from 0) left free under a
// picture too small for its text, or -1.
CellLayout current_layout(int& status_row) {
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
  const CellLayout full = fit_picture(cols, rows, cw, ch);
  status_row = -1;
  if (!wants_status_row(full) || rows < 2) return full;
  status_row = rows - 1;
  return fit_picture(cols, rows - 1, cw, ch);
}

// The line editor's cursor over the picture: the bottom two rows of its text cell, in the
// console's text colour on black and black on anything else.
void draw_text_cursor(Picture& picture, Point cell) {
  for (int y = cell.y * 8 + 6; y < cell.y * 8 + 8 && y < picture.height; ++y)
    for (int x = cell.x * 8; x < cell.x * 8 + 8 && x < picture.width; ++x) {
      uint8_t& p = picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
      p = p == 0 ? kTextColor : 0;
    }
}

class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(ColorMode mode, int key_fd, InputSink& input)
      : mode_(mode), key_fd_(key_fd), input_(input) {}

  DisplayTraits traits() const override {
    DisplayTraits t;
    t.frame_interval = kFrameInterval;
    t.input_interval = kInputInterval;
    return t;
  }

  void open(const FrameView& first) override {
    size_ = first.size;
    ensure_raw();
    take_resize();
    enter_graphics_screen();
    layout_ = current_layout(status_row_);
    encoder_.invalidate();
    status_shown_.reset();
    mouse_reports_ = false;
    open_ = true;
    write_title();
    present(first);
  }

  void close() override {
    open_ = false;
    leave_graphics_screen();
    restore_keys();
    raw_ = false;
  }

  void present(const FrameView& frame) override {
    if (!open_) return;
    ensure_raw();
    if (take_resize()) resize_pending_ = true;
    if (resize_pending_) {
      resize_pending_ = false;
      layout_ = current_layout(status_row_);
      encoder_.invalidate();
      status_shown_.reset();
    }
    std::optional<std::pair<int, int>> pointer;
    if (frame.cursor) pointer = std::pair(frame.cursor->x, frame.cursor->y);
    Picture picture = to_picture(frame);
    if (const auto cell = frame.text_cursor()) draw_text_cursor(picture, *cell);
    std::string bytes;
    if (frame.mouse_in_use != mouse_reports_) {
      mouse_reports_ = frame.mouse_in_use;
      bytes += mouse_reports(mouse_reports_);
    }
    bytes += encoder_.encode(render_cells(picture, layout_, mode_, pointer));
    if (status_row_ >= 0) {
      int cursor = -1;
      std::string text = status_text(frame, layout_.cols, cursor);
      if (!status_shown_ || status_shown_->first != text || status_shown_->second != cursor) {
        bytes += "\x1b[?2026h" + status_row_bytes(text, cursor, status_row_) + "\x1b[?2026l";
        status_shown_ = std::pair(std::move(text), cursor);
      }
    }
    // A picture not taken because a signal ends the program: the runtime acts on the signal.
    if (!bytes.empty() && !write_all(bytes) && !ending_on_signal()) input_.quit();
  }

  void take_input(InputSink& sink, std::chrono::milliseconds wait) override {
    ensure_raw();
    auto until = Clock::now() + wait;
    // Wake for a lone Esc to count as a key.
    if (const auto d = decoder_.deadline()) {
      const auto esc_at = Clock::time_point(std::chrono::milliseconds(*d));
      if (esc_at < until) until = esc_at;
    }
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    read_input(sink, int(std::clamp<int64_t>(ms, 0, wait.count())));
    // After a resize, or back from a stop on a fresh screen, the whole picture again.
    const bool resized = take_resize(), continued = take_continued();
    if (open_ && (resized || continued)) {
      resize_pending_ = true;
      sink.redraw();
    }
  }

  void set_title(const std::string& title) override {
    title_ = title;
    write_title();
  }

  void shutdown() override {
    open_ = false;
    leave_graphics_screen();
    restore_keys();
    raw_ = false;
  }

 private:
  // The title sequence; only on the graphics screen, whose end brings the old title back.
  void write_title() {
    if (!open_ || title_.empty()) return;
    if (!write_all("\x1b]2;" + title_ + "\x07") && !ending_on_signal()) input_.quit();
  }

  void ensure_raw() {
    if (!raw_) raw_ = enter_raw_keys(key_fd_);
  }

  // Takes what the terminal sent within `timeout_ms` into the sink.
  void read_input(InputSink& sink, int timeout_ms) {
    struct pollfd p {
      key_fd_, POLLIN, 0
    };
    const int r = ::poll(&p, 1, timeout_ms);
    std::vector<InputEvent> events;
    if (r > 0) {
      if (p.revents & POLLIN) {
        char buf[4096];
        const ssize_t n = ::read(key_fd_, buf, sizeof buf);
        if (n > 0)
          decoder_.feed(std::string_view(buf, std::size_t(n)), to_ms(Clock::now()), events);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
          sink.quit();  // the terminal is gone: the program ends at once and cleanly
      } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        sink.quit();
      }
    }
    decoder_.expire(to_ms(Clock::now()), events);
    for (const auto& e : events) apply(sink, e);
  }

  void apply(InputSink& sink, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
      case Kind::key:
        sink.key(e.code);
        break;
      case Kind::extended_key:
        sink.extended_key(e.code);
        break;
      case Kind::hotkey:
        sink.hotkey(Hotkey(e.code));
        break;
      case Kind::mouse: {
        if (!open_) break;
        sink.mouse_moved(cell_to_pixel(layout_, size_, e.col, e.row));
        if (e.action != InputEvent::Mouse::move)
          sink.mouse_button(e.button, e.action == InputEvent::Mouse::press);
        break;
      }
    }
  }

  ColorMode mode_;
  int key_fd_;
  InputSink& input_;
  bool raw_ = false, open_ = false, resize_pending_ = false;
  Size size_{320, 200};
  CellLayout layout_;
  bool mouse_reports_ = false;  // the terminal sends mouse reports
  int status_row_ = -1;         // the terminal row of the status line, or -1 without one
  std::optional<std::pair<std::string, int>> status_shown_;  // its text and cursor as shown
  FrameEncoder encoder_;
  InputDecoder decoder_;
  std::string title_;
};

// The terminal to read keys from: standard input, or the process's terminal when the
// answers come from a pipe. -1 when there is none.
int open_key_terminal() {
  if (isatty(0)) return 0;
  const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (!isatty(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string unavailable(bool by_default) {
  if (!isatty(1) || (by_default && !isatty(0))) return "needs a terminal on standard output";
  const int fd = open_key_terminal();
  if (fd < 0) return "needs a terminal on standard output";
  if (fd > 0) ::close(fd);
  return "";
}

std::unique_ptr<Display> create(const Settings&, InputSink& input) {
  return std::make_unique<TerminalDisplay>(color_mode_from_environment(), open_key_terminal(),
                                           input);
}

}  // namespace platform::terminal

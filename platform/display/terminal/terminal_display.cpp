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
#include "platform/display/terminal/cells_encoder.h"
#include "platform/display/terminal/input_decoder.h"
#include "platform/display/terminal/picture_choice.h"
#include "platform/display/terminal/pixel_modules.h"
#include "platform/display/terminal/status_row.h"
#include "platform/display/terminal/terminal_modes.h"
#include "platform/display/terminal/terminal_probe.h"
#include "platform/runtime/runtime.h"
#include "platform/screenshot/screenshot.h"

namespace platform::terminal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrameInterval = std::chrono::microseconds(1000000 / 30);
constexpr auto kInputInterval = std::chrono::milliseconds(1);
// How long the status row says what would show more.
constexpr auto kHintTime = std::chrono::seconds(10);

int64_t to_ms(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

ColorMode color_mode_from_environment() {
  return color_mode_for(std::getenv("COLORTERM"), std::getenv("TERM"));
}

// The terminal's size in cells, and its cells' size in pixels as the kernel knows it (0 x 0
// when it does not).
struct TerminalSize {
  int cols = 80, rows = 24;
  Size cell{0, 0};
};

TerminalSize terminal_size() {
  struct winsize ws {};
  TerminalSize t;
  if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    t.cols = ws.ws_col;
    t.rows = ws.ws_row;
    if (ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row)
      t.cell = {ws.ws_xpixel / ws.ws_col, ws.ws_ypixel / ws.ws_row};
  }
  return t;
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
  TerminalDisplay(ColorMode colors, int key_fd, InputSink& input, std::string asked)
      : colors_(colors), key_fd_(key_fd), input_(input), asked_(std::move(asked)) {}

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
    if (!encoder_) choose_encoder();
    lay_out();
    status_shown_.reset();
    mouse_reports_ = false;
    open_ = true;
    write_title();
    present(first);
  }

  void close() override {
    open_ = false;
    leave();
  }

  void present(const FrameView& frame) override {
    if (!open_) return;
    ensure_raw();
    if (take_resize()) resize_pending_ = true;
    if (resize_pending_) {
      resize_pending_ = false;
      // The cells' size in pixels may have changed with the font: asked again.
      // (Not of a terminal that never answered: it would only cost the probe's time again.)
      if (pixels_ && answers_) ask(size_queries());
      lay_out();
      status_shown_.reset();
    }
    std::optional<Point> pointer = frame.cursor;
    Picture picture = to_picture(frame);
    if (const auto cell = frame.text_cursor()) draw_text_cursor(picture, *cell);
    std::string bytes;
    if (frame.mouse_in_use != mouse_reports_) {
      mouse_reports_ = frame.mouse_in_use;
      bytes += mouse_reports(mouse_reports_);
    }
    bytes += encoder_->encode(picture, pointer);
    const int status_row = encoder_->status_row();
    if (status_row >= 0) {
      int cursor = -1;
      std::string text = status_text(frame, term_.cols, cursor);
      text = with_hint(std::move(text), hint_shown() ? hint_ : std::string(), term_.cols);
      if (!status_shown_ || status_shown_->first != text || status_shown_->second != cursor) {
        bytes += "\x1b[?2026h" + status_row_bytes(text, cursor, status_row) + "\x1b[?2026l";
        status_shown_ = std::pair(std::move(text), cursor);
      }
    }
    // A picture not taken because a signal ends the program: the runtime acts on the signal.
    if (!bytes.empty() && !write_all(bytes) && !ending_on_signal()) input_.quit();
  }

  void take_input(InputSink& sink, std::chrono::milliseconds wait) override {
    ensure_raw();
    if (!early_.empty()) {
      // Keys typed while the terminal was being asked, in the order typed.
      const std::vector<InputEvent> events = std::move(early_);
      early_.clear();
      for (const auto& e : events) apply(sink, e);
      return;
    }
    auto until = Clock::now() + wait;
    // Wake for a lone Esc to count as a key, and for the hint to go.
    if (const auto d = decoder_.deadline()) {
      const auto esc_at = Clock::time_point(std::chrono::milliseconds(*d));
      if (esc_at < until) until = esc_at;
    }
    if (hint_shown() && hint_until_ < until) until = hint_until_;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    read_input(sink, int(std::clamp<int64_t>(ms, 0, wait.count())));
    // After a resize, or back from a stop on a fresh screen, the whole picture again.
    const bool resized = take_resize(), continued = take_continued();
    if (open_ && (resized || continued)) {
      resize_pending_ = true;
      sink.redraw();
    }
    // The hint's time is over: the status row without it.
    if (open_ && hint_pending_ && !hint_shown()) {
      hint_pending_ = false;
      sink.redraw();
    }
  }

  void set_title(const std::string& title) override {
    title_ = title;
    write_title();
  }

  void shutdown() override {
    open_ = false;
    leave();
  }

 private:
  // Picks how the picture is drawn, once: what LAND1_TERMINAL asks for, else what the
  // terminal answers it can do.
  void choose_encoder() {
    multiplexer_ = under_multiplexer(std::getenv("TMUX"), std::getenv("STY"), std::getenv("TERM"));
    TerminalAnswers answers;
    if (should_ask(asked_, multiplexer_)) answers = ask(probe_queries());
    const PictureChoice choice =
        choose_pictures(asked_, multiplexer_, answers, std::getenv("TERM"));
    std::string why;
    if (choice.kind == PictureKind::kitty) {
      if (const Compress compress = load_deflate(why)) {
        encoder_ = std::make_unique<KittyEncoder>(compress, choice.frame_edits);
        pixels_ = true;
      }
    } else if (choice.kind == PictureKind::sixel) {
      if (const SixelPicture sixel = load_sixel(why)) {
        encoder_ =
            std::make_unique<SixelEncoder>(sixel, answers.sixel_registers, answers.sixel_max);
        pixels_ = true;
      }
    }
    if (!why.empty() && !asked_.empty())
      std::fprintf(stderr, "land1: LAND1_TERMINAL=%s: not usable here: %s; cells instead\n",
                   asked_.c_str(), why.c_str());
    if (!encoder_) encoder_ = std::make_unique<CellsEncoder>(colors_);
    can_draw_pixels_ = answers.kitty || answers.sixel;
  }

  // Writes `queries` and waits for the terminal's answers, ending with the device attributes
  // reply, for the probe's time at most. Keys typed meanwhile are kept for take_input().
  TerminalAnswers ask(const std::string& queries) {
    std::string replies;
    if (key_fd_ >= 0 && write_all(queries)) {
      const auto until = Clock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
      while (!parse_answers(replies).complete) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        struct pollfd p {
          key_fd_, POLLIN, 0
        };
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !(p.revents & POLLIN)) break;
        char buf[4096];
        const ssize_t n = ::read(key_fd_, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        replies.append(buf, std::size_t(n));
      }
    }
    // The replies are dropped by the decoder as they are by any later read; keys are kept.
    decoder_.feed(replies, to_ms(Clock::now()), early_);
    TerminalAnswers a = parse_answers(replies);
    answers_ = a.complete;
    if (a.cell.width > 0 && a.cell.height > 0) asked_cell_ = a.cell;
    area_ = a.text_area;
    return a;
  }

  void lay_out() {
    term_ = terminal_size();
    Size cell = term_.cell;
    if (asked_cell_.width > 0) {
      cell = asked_cell_;
    } else if (area_.width >= term_.cols && area_.height >= term_.rows) {
      cell = {area_.width / term_.cols, area_.height / term_.rows};
    }
    encoder_->lay_out(term_.cols, term_.rows, pixels_ ? cell : term_.cell, size_);
    // A picture of another size: what was on the screen goes first, black around the picture
    // as around the window's.
    if (pixels_) write_all("\x1b[0;40m\x1b[2J\x1b[0m");
    if (!hint_decided_) {
      hint_decided_ = true;
      hint_ = hint_for(pixels_, encoder_->reduced(), colors_ == ColorMode::truecolor,
                       can_draw_pixels_, multiplexer_);
      hint_until_ = Clock::now() + kHintTime;
      hint_pending_ = !hint_.empty();
    }
  }

  bool hint_shown() const { return hint_pending_ && Clock::now() < hint_until_; }

  void leave() {
    if (encoder_) {
      const std::string last = encoder_->finish();
      if (!last.empty()) write_all(last);
    }
    leave_graphics_screen();
    restore_keys();
    raw_ = false;
  }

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
    // The hint has been read once the user types.
    if (e.kind != Kind::mouse && hint_pending_) {
      hint_pending_ = false;
      sink.redraw();
    }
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
        sink.mouse_moved(encoder_->pixel_at(e.col, e.row));
        if (e.action != InputEvent::Mouse::move)
          sink.mouse_button(e.button, e.action == InputEvent::Mouse::press);
        break;
      }
    }
  }

  ColorMode colors_;
  int key_fd_;
  InputSink& input_;
  std::string asked_;  // LAND1_TERMINAL's mode, empty for the terminal's answer
  bool raw_ = false, open_ = false, resize_pending_ = false;
  Size size_{320, 200};
  std::unique_ptr<PictureEncoder> encoder_;
  bool pixels_ = false;                 // the encoder draws pixels, not cells
  bool can_draw_pixels_ = false;        // the terminal answered it draws pixels
  bool multiplexer_ = false;            // inside tmux or screen
  bool answers_ = false;                // the terminal answered the last questions
  Size asked_cell_{0, 0}, area_{0, 0};  // as the terminal answered
  TerminalSize term_;
  bool mouse_reports_ = false;                               // the terminal sends mouse reports
  std::optional<std::pair<std::string, int>> status_shown_;  // its text and cursor as shown
  InputDecoder decoder_;
  std::vector<InputEvent> early_;  // keys typed while the terminal was asked
  std::string title_;
  // What would show more, said once in the status row for a while.
  std::string hint_;
  bool hint_decided_ = false, hint_pending_ = false;
  Clock::time_point hint_until_;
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

std::unique_ptr<Display> create(const Settings& settings, InputSink& input) {
  return std::make_unique<TerminalDisplay>(color_mode_from_environment(), open_key_terminal(),
                                           input, settings.terminal_pictures);
}

}  // namespace platform::terminal

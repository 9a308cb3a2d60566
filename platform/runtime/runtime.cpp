#include "platform/runtime/runtime.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/console/keyboard.h"
#include "platform/console/standard_output.h"
#include "platform/machine/host.h"
#include "platform/machine/machine.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/display_table.h"
#include "platform/runtime/frame_schedule.h"
#include "platform/runtime/key_script.h"
#include "platform/screenshot/screenshot.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> pending_signal{0};

// A path in a message is shown whole unless it is absurdly long.
constexpr std::size_t kShownPathLength = 4096;
std::span<const DisplayRow> table;

// A function's static, so that a build can set it from another file's initializer.
Environment& settings_source() {
  static Environment source;
  return source;
}

// Sleeps until `t`. In a page the browser draws and takes input only while the program
// sleeps through its event loop, which a plain sleep would not give back.
void pause_until(Clock::time_point t) {
#ifdef __EMSCRIPTEN__
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
  emscripten_sleep(unsigned(std::clamp<int64_t>(ms, 0, 1000)));
#else
  std::this_thread::sleep_until(t);
#endif
}

void on_signal(int sig) {
  pending_signal.store(sig);
  // Both hot paths take their slow branch next time, where the signal is acted on.
  machine.activity.service_at = 0;
  machine.activity.poll_service_at = 0;
}

void install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking read returns so the signal is seen
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> display_names() {
  std::vector<std::string> names;
  for (const DisplayRow& row : table) names.emplace_back(row.name);
  return names;
}

// Ends the program before graphics start: one line, status 2.
[[noreturn]] void refuse(const std::string& line) {
  std::fprintf(stderr, "land1: %s\n", line.c_str());
  std::_Exit(2);
}

class Runtime final : public Host, public InputSink {
 public:
  // Host
  void start() override;
  void service() override;
  void keyboard_poll(uint64_t poll, bool idle) override;
  uint64_t next_poll_event() override { return script_ ? script_->next_poll_event() : UINT64_MAX; }
  void key_starved() override;
  void graphics_opened(Size size) override;
  void graphics_closed() override;
  bool uses_standard_streams() override {
    start();
    return traits_.standard_streams;
  }
  void speaker(unsigned hz) override {
    start();
    speaker_->set(hz);
  }
  void delay(unsigned ms) override;
  void check_signals() override;

  // InputSink
  void key(uint8_t byte) override { push_key(byte); }
  void extended_key(uint8_t scan_code) override { push_extended_key(scan_code); }
  void mouse_moved(Point pixel) override { mouse_moved_to_pixel(pixel); }
  void mouse_button(int button, bool down) override { mouse_button_changed(button, down); }
  void redraw() override { frames_.ask_redraw(); }
  [[noreturn]] void quit() override { platform::exit(0); }
  [[noreturn]] void interrupted() override { platform::exit(128 + SIGINT); }

  const Settings& current_settings() {
    start();
    return settings_;
  }
  uint64_t speed() {
    start();
    return speed_;
  }
  SpeakerOutput* speaker_output() const { return speaker_.get(); }
  bool use(Settings settings);
  void shutdown();
  bool stranded() const { return display_ && display_->stranded(); }
  // The process ends with `status` (the program's own when it returns from main: 0).
  void note_exit_status(int status) { exit_status_ = status; }
  void begin_exit() { process_ending_ = true; }
  // After the exit path: a signal that came while the program ended, or standard output
  // that failed, still decides a status that would have been 0.
  void end_process();

 private:
  void begin_process();
  void configure();
  void serve_display(Clock::time_point now);
  void present_if_due(Clock::time_point now);
  void wait_for_input(int ms);
  void pace();
  // Sleeps until `end` while the display stays served and signals are acted on.
  void sleep_serving(Clock::time_point end);

  bool started_ = false, process_ready_ = false, shut_down_ = false;
  int exit_status_ = 0;
  bool process_ending_ = false;
  Settings settings_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<SpeakerOutput> speaker_;
  DisplayTraits traits_;
  std::optional<KeyScript> script_;
  FrameSchedule frames_;
  Clock::time_point input_at_{};
  bool graphics_ = false;
  std::optional<Picture> closed_picture_;  // the screen when graphics last closed
  // Pacing: single-pixel writes `pixels_at_` were due at `paced_at_`.
  uint64_t speed_ = 0;
  uint64_t chunk_ = 8192;
  uint64_t pixels_at_ = 0;
  Clock::time_point paced_at_{};
};

Runtime& runtime() {
  static Runtime* r = new Runtime;  // lives as long as the process, through atexit
  return *r;
}

// Ends the process at once, after the exit path, when exit handlers would hang.
void end_if_stranded(int status) {
  if (!runtime().stranded()) return;
  std::fflush(nullptr);
  std::_Exit(status);
}

void shutdown_at_exit() {
  runtime().begin_exit();
  runtime().shutdown();
  runtime().end_process();
  // From a return out of main the status is not known here; such a program ends well.
  end_if_stranded(0);
}

void Runtime::begin_process() {
  if (process_ready_) return;
  process_ready_ = true;
  install_signal_handlers();
  std::atexit(shutdown_at_exit);
}

void Runtime::start() {
  if (started_) return;
  started_ = true;
  const std::vector<std::string> names = display_names();
  const Environment getenv = [](const char* n) -> const char* { return std::getenv(n); };
  const ParsedSettings parsed =
      parse_settings(settings_source() ? settings_source() : getenv, names);
  if (!parsed.error.empty()) refuse(parsed.error);
  Settings s = parsed.settings;
  const DisplayRow* chosen = nullptr;
  if (s.video.empty()) {
    for (const DisplayRow& row : table)
      if (row.unavailable(true).empty()) {
        chosen = &row;
        break;
      }
    if (!chosen) refuse("LAND1_VIDEO: no display can be used here");
  } else {
    for (const DisplayRow& row : table)
      if (s.video == row.name) chosen = &row;
    const std::string why = chosen->unavailable(false);
    if (!why.empty())
      refuse("LAND1_VIDEO=" + s.video + ": a valid choice, but not usable here: " + why);
  }
  s.video = chosen->name;
  settings_ = std::move(s);
  display_ = chosen->create(settings_, *this);
  speaker_ = chosen->speaker();
  speed_ = chosen->paced ? 20000 : 0;
  configure();
  begin_process();
}

bool Runtime::use(Settings settings) {
  const DisplayRow* row = nullptr;
  for (const DisplayRow& r : table)
    if (settings.video == r.name) row = &r;
  if (!row || !row->unavailable(false).empty()) return false;
  started_ = true;
  if (display_) display_->shutdown();
  settings_ = std::move(settings);
  display_ = row->create(settings_, *this);
  speaker_ = row->speaker();
  speed_ = row->paced ? 20000 : 0;
  graphics_ = false;
  closed_picture_.reset();
  shut_down_ = false;
  configure();
  begin_process();
  return true;
}

void Runtime::configure() {
  traits_ = display_->traits();
  if (settings_.speed_given) speed_ = settings_.speed.value_or(0);
  // Service often enough to pace smoothly (2 ms of pixels) and to present frames in time.
  chunk_ = speed_ ? std::max<uint64_t>(1, speed_ / 500) : 4096;
  pixels_at_ = 0;
  paced_at_ = Clock::now();
  frames_ = FrameSchedule(traits_.frame_interval);
  script_.reset();
  if (traits_.scripted_keys) script_.emplace(settings_.keys);
  if (settings_.clock) machine.clock = settings_.clock;
}

void Runtime::shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  flush_standard_output();
  std::optional<Picture> picture = graphics_ ? std::optional(capture_picture()) : closed_picture_;
  if (display_) {
    if (graphics_) display_->close();
    display_->shutdown();
  }
  if (speaker_) speaker_->close();
  if (picture && !settings_.screenshot.empty()) {
    std::string error;
    if (!write_png(settings_.screenshot, *picture, error))
      std::fprintf(stderr, "LAND1_SCREENSHOT: cannot write %s: %s\n",
                   printable_value(settings_.screenshot, kShownPathLength).c_str(), error.c_str());
  }
  std::fflush(stderr);
}

void Runtime::end_process() {
  // Signals are not acted on during the exit path itself (exit cannot be called again).
  const int sig = pending_signal.exchange(0);
  int status = exit_status_;
  if (status == 0 && (sig == SIGINT || sig == SIGTERM))
    status = 128 + sig;
  else if (status == 0 && output_error() != 0 && output_error() != EPIPE)
    status = 1;
  // Only _Exit can change the status from an exit handler; stdio was flushed above.
  if (status != exit_status_) std::_Exit(status);
}

void Runtime::check_signals() {
  if (process_ending_) return;
  const int sig = pending_signal.exchange(0);
  if (sig == 0) return;
  platform::exit(sig == SIGHUP ? 0 : 128 + sig);
}

// The machine's frame with the text cursor's blink phase of `now`: on, then off, each
// kBlinkHalf long.
FrameView frame_at(std::chrono::steady_clock::time_point now) {
  constexpr auto kBlinkHalf = std::chrono::milliseconds(250);
  FrameView frame = machine.frame();
  frame.text_cursor_on = (now.time_since_epoch() / kBlinkHalf) % 2 == 0;
  return frame;
}

void Runtime::present_if_due(Clock::time_point now) {
  if (!graphics_) return;
  FrameView frame = frame_at(now);
  const Overlays overlays = Overlays::of(frame);
  if (!frames_.due(now, machine.activity.draws, overlays)) return;
  frame.serial = frames_.shown(now, machine.activity.draws, overlays);
  display_->present(frame);
}

void Runtime::serve_display(Clock::time_point now) {
  if (traits_.input_interval.count() > 0 && now - input_at_ >= traits_.input_interval) {
    input_at_ = now;
    display_->take_input(*this, std::chrono::milliseconds(0));
  }
  present_if_due(now);
}

void Runtime::wait_for_input(int ms) {
  const auto wait = std::chrono::milliseconds(std::max(ms, 0));
  auto now = Clock::now();
  display_->take_input(*this, std::chrono::milliseconds(0));
  present_if_due(now);
  if (key_waiting()) return;
  auto until = wait;
  if (graphics_ && frames_.enabled() &&
      frames_.changed(machine.activity.draws, Overlays::of(frame_at(now)))) {
    // Wake up in time for the frame that is due.
    const auto due = std::chrono::ceil<std::chrono::milliseconds>(frames_.next() - now);
    until = std::clamp(due, std::chrono::milliseconds(0), wait);
  }
  display_->take_input(*this, until);
  input_at_ = now = Clock::now();
  present_if_due(now);
}

void Runtime::sleep_serving(Clock::time_point end) {
  // In slices short enough for a frame to be presented and a signal acted on in time.
  constexpr auto kSlice = std::chrono::milliseconds(10);
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    pause_until(std::min(end, now + kSlice));
    check_signals();
    serve_display(Clock::now());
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
  if (speed_) pace();
  serve_display(Clock::now());
  machine.activity.service_at = machine.activity.draws + chunk_;
}

void Runtime::keyboard_poll(uint64_t poll, bool idle) {
  start();
  if (script_) {
    script_->on_poll(poll, idle);
    // While the program only waits, nothing can change before the next scripted key's poll:
    // a far one comes at once instead of after a spin through the polls in between (near ones
    // keep every poll, which costs nothing).
    constexpr uint64_t kSpinLimit = 65536;
    const uint64_t next = script_->next_poll_event();
    if (idle && !key_waiting() && next != UINT64_MAX && next - poll > kSpinLimit)
      machine.activity.polls = next - 1;
  } else {
    serve_display(Clock::now());
  }
  if (!key_waiting() && idle) wait_for_input(5);  // waiting costs no CPU
}

void Runtime::key_starved() {
  start();
  if (script_)
    script_->on_starved();
  else
    wait_for_input(50);
}

void Runtime::graphics_opened(Size) {
  start();
  graphics_ = true;
  const auto now = Clock::now();
  FrameView first = frame_at(now);
  first.serial = frames_.shown(now, machine.activity.draws, Overlays::of(first));
  display_->open(first);
}

void Runtime::graphics_closed() {
  if (!graphics_) return;
  closed_picture_ = capture_picture();
  graphics_ = false;
  display_->close();
}

void Runtime::delay(unsigned ms) {
  start();
  sleep_serving(Clock::now() + std::chrono::milliseconds(ms));
}

}  // namespace

void use_display_table(std::span<const DisplayRow> rows) {
  table = rows;
  set_host(&runtime());
}

void use_settings_source(Environment source) { settings_source() = std::move(source); }

const Settings& settings() { return runtime().current_settings(); }

void exit(int status) {
  runtime().note_exit_status(status);
  runtime().begin_exit();
  // The display first, while everything it draws with is still there: the C library's exit
  // runs other libraries' exit handlers (the desktop's graphics among them) before ours.
  runtime().shutdown();
  runtime().end_process();
  end_if_stranded(status);
  std::exit(status);
}

void check_signals() { runtime().check_signals(); }

uint64_t pixels_per_second() { return runtime().speed(); }

bool start_runtime(Settings settings) { return runtime().use(std::move(settings)); }

void stop_runtime() { runtime().shutdown(); }

SpeakerOutput* speaker_output() { return runtime().speaker_output(); }

}  // namespace platform

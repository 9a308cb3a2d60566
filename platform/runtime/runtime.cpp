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
#include "platform/runtime/captures.h"
#include "platform/runtime/display_table.h"
#include "platform/runtime/frame_schedule.h"
#include "platform/runtime/key_script.h"
#include "platform/runtime/speed_steps.h"
#include "platform/runtime/title.h"
#include "platform/screenshot/capture_scale.h"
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

  // InputSink; while paused nothing reaches the machine.
  void key(uint8_t byte) override {
    if (!paused_) push_key(byte);
  }
  void extended_key(uint8_t scan_code) override {
    if (!paused_) push_extended_key(scan_code);
  }
  void mouse_moved(Point pixel) override {
    if (!paused_) mouse_moved_to_pixel(pixel);
  }
  void mouse_button(int button, bool down) override {
    if (!paused_) mouse_button_changed(button, down);
  }
  void redraw() override { frames_.ask_redraw(); }
  void hotkey(Hotkey key) override;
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
  void take_input(std::chrono::milliseconds wait);
  void hold_while_paused();
  void update_title();
  void pace_in_chunks();
  uint64_t paced_pixels() const { return machine.activity.draws - machine.activity.unpaced; }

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
  // Recording, screenshots, pause and the title.
  Captures captures_;
  bool recorded_ = false;  // LAND1_RECORD began
  bool paused_ = false;
  Clock::duration paused_for_{};      // in all, so that delays and the clock leave it out
  uint64_t waiting_at_ = UINT64_MAX;  // the draw count at the last wait for a key
  std::string title_;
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
  pace_in_chunks();
  pixels_at_ = 0;
  paced_at_ = Clock::now();
  frames_ = FrameSchedule(traits_.frame_interval);
  script_.reset();
  if (traits_.scripted_keys) script_.emplace(settings_.keys);
  if (settings_.clock) machine.clock = settings_.clock;
  captures_.set_scale(settings_.capture_scale);
  captures_.drop_recording();
  recorded_ = false;
  paused_ = false;
  title_.clear();
}

void Runtime::pace_in_chunks() {
  // Service often enough to pace smoothly (2 ms of pixels) and to present frames in time;
  // while recording, for each 20 ms frame of the recording's time too.
  chunk_ = speed_ ? std::max<uint64_t>(1, speed_ / 500) : 4096;
  if (captures_.recording()) chunk_ = std::min<uint64_t>(chunk_, (speed_ ? speed_ : 20000) / 50);
  chunk_ = std::max<uint64_t>(chunk_, 1);
  machine.activity.service_at =
      std::min(machine.activity.service_at, machine.activity.draws + chunk_);
}

void Runtime::hotkey(Hotkey key) {
  const auto paced = paced_pixels();
  switch (key) {
    case Hotkey::screenshot:
      if (graphics_) captures_.screenshot(machine.frame());
      break;
    case Hotkey::record:
      if (!graphics_) break;
      captures_.on_screen(machine.frame(), machine.activity.draws, paced, speed_);
      captures_.toggle_recording(machine.frame(), paced, speed_);
      pace_in_chunks();
      break;
    case Hotkey::pause:
      paused_ = !paused_;
      break;
    case Hotkey::slower:
    case Hotkey::faster:
      if (!traits_.input_interval.count()) break;
      // What was drawn so far counts at the old speed.
      if (graphics_) captures_.on_screen(machine.frame(), machine.activity.draws, paced, speed_);
      speed_ = key == Hotkey::slower ? slower_speed(speed_) : faster_speed(speed_);
      pace_in_chunks();
      pixels_at_ = paced;
      paced_at_ = Clock::now();
      break;
  }
  update_title();
}

void Runtime::take_input(std::chrono::milliseconds wait) {
  display_->take_input(*this, wait);
  if (paused_) hold_while_paused();
}

void Runtime::hold_while_paused() {
  const auto from = Clock::now();
  while (paused_) {
    update_title();
    display_->take_input(*this, std::chrono::milliseconds(100));
    check_signals();
    present_if_due(Clock::now());  // a redraw only: nothing changes
  }
  paused_for_ += Clock::now() - from;
  machine.clock_held = std::chrono::duration_cast<std::chrono::seconds>(paused_for_).count();
  // Pacing starts afresh rather than catching up.
  pixels_at_ = paced_pixels();
  paced_at_ = Clock::now();
  update_title();
}

void Runtime::update_title() {
  if (!display_ || !traits_.input_interval.count()) return;
  TitleState state;
  state.paused = paused_;
  state.waiting = waiting_at_ == machine.activity.draws;
  state.recording = captures_.recording();
  state.speed = speed_;
  state.written = captures_.just_written(Clock::now());
  std::string title = title_text(program_name(), state);
  if (title == title_) return;
  title_ = std::move(title);
  display_->set_title(title_);
}

void Runtime::shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  flush_standard_output();
  std::optional<Picture> picture = graphics_ ? std::optional(capture_picture()) : closed_picture_;
  if (graphics_) captures_.stop_recording(machine.frame(), paced_pixels(), speed_);
  if (display_) {
    if (graphics_) display_->close();
    display_->shutdown();
  }
  if (speaker_) speaker_->close();
  if (picture && !settings_.screenshot.empty()) {
    std::string error;
    if (!write_png(settings_.screenshot, scaled_picture(*picture, settings_.capture_scale), error))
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
  captures_.on_screen(frame, machine.activity.draws, paced_pixels(), speed_);
  const Overlays overlays = Overlays::of(frame);
  if (!frames_.due(now, machine.activity.draws, overlays)) return;
  frame.serial = frames_.shown(now, machine.activity.draws, overlays);
  display_->present(frame);
}

void Runtime::serve_display(Clock::time_point now) {
  if (traits_.input_interval.count() > 0 && now - input_at_ >= traits_.input_interval) {
    input_at_ = now;
    take_input(std::chrono::milliseconds(0));
    update_title();
  }
  present_if_due(now);
}

void Runtime::wait_for_input(int ms) {
  const auto wait = std::chrono::milliseconds(std::max(ms, 0));
  auto now = Clock::now();
  take_input(std::chrono::milliseconds(0));
  present_if_due(now);
  if (key_waiting()) return;
  waiting_at_ = machine.activity.draws;
  update_title();
  auto until = wait;
  if (graphics_ && frames_.enabled() &&
      frames_.changed(machine.activity.draws, Overlays::of(frame_at(now)))) {
    // Wake up in time for the frame that is due.
    const auto due = std::chrono::ceil<std::chrono::milliseconds>(frames_.next() - now);
    until = std::clamp(due, std::chrono::milliseconds(0), wait);
  }
  const auto paused_before = paused_for_;
  take_input(until);
  captures_.on_wait(Clock::now() - now - (paused_for_ - paused_before), machine.activity.draws);
  input_at_ = now = Clock::now();
  present_if_due(now);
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
  update_title();  // the window opens with it
  display_->open(first);
  if (!settings_.record.empty() && !recorded_) {
    recorded_ = true;
    captures_.start_recording(settings_.record, first, paced_pixels());
    pace_in_chunks();
  }
  update_title();
}

void Runtime::graphics_closed() {
  if (!graphics_) return;
  closed_picture_ = capture_picture();
  captures_.stop_recording(machine.frame(), paced_pixels(), speed_);
  graphics_ = false;
  display_->close();
}

void Runtime::delay(unsigned ms) {
  start();
  if (graphics_) {
    present_if_due(Clock::now());  // the screen as the delay starts
    captures_.on_delay(ms);
  }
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

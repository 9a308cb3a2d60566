#pragma once
// The runtime's one object, shared by the files that each hold one of its jobs: start-up
// (runtime.cpp), pacing, frames, waiting for input, the hot keys, the pause, the title and
// the exit path. Only the runtime's own files include this header.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/console/keyboard.h"
#include "platform/machine/host.h"
#include "platform/machine/machine.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/captures.h"
#include "platform/runtime/display.h"
#include "platform/runtime/display_table.h"
#include "platform/runtime/frame_schedule.h"
#include "platform/runtime/key_script.h"
#include "platform/runtime/recipe.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/speaker_output.h"
#include "platform/runtime/title.h"
#include "platform/screenshot/screenshot.h"

namespace platform {

class Runtime final : public Host, public InputSink {
 public:
  using Clock = std::chrono::steady_clock;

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
  void answer_key_typed() override;
  void check_signals() override;

  // InputSink; while paused nothing reaches the machine.
  // With a key script the program's keys are the script's, except for integer input typed
  // into the line editor when no answers are given.
  void key(uint8_t byte) override {
    if (takes_display_keys()) push_key(byte);
  }
  void extended_key(uint8_t scan_code) override {
    if (takes_display_keys()) push_extended_key(scan_code);
  }
  void mouse_moved(Point pixel) override {
    if (!paused_) mouse_moved_to_pixel(pixel);
  }
  void mouse_button(int button, bool down) override {
    if (!paused_) mouse_button_changed(button, down);
  }
  void redraw() override { frames_.ask_redraw(); }
  void hotkey(Hotkey key) override;
  [[noreturn]] void quit() override;
  [[noreturn]] void interrupted() override;

  const Settings& current_settings() {
    start();
    return settings_;
  }
  uint64_t speed() {
    start();
    return speed_;
  }
  SpeakerOutput* speaker_output() const { return speaker_.get(); }
  Recipe current_recipe() const { return recipe_now(!process_ending_ || ended_from_outside_); }
  bool use(Settings settings);
  void describe_waits(ProgramWaits waits) { waits_ = std::move(waits); }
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
  // The run's recipe as a capture taken now keeps it: with the moment when `mid_run`.
  Recipe recipe_now(bool mid_run) const;
  std::string recipe_line(bool mid_run) const { return recipe_text(recipe_now(mid_run)); }
  // The next service at the next chunk of draws, or sooner at the replay's stop.
  void schedule_service();
  // Ends the run when the replay's stop has come.
  void check_stop();
  // LAND1_RECORD begins with the graphics, or once the moment LAND1_FROM names has come.
  void start_recording_if_due();
  // A film display holds the program at the moment it watches, or at the last one.
  void hold_for_film(Display::Moment what);
  // The program's own draws so far: a moment the same on every display.
  uint64_t moment() const { return machine.input_log.program_draws(machine.activity.draws); }
  // `record`: the recording sees the screen too. It looks only at the program's own
  // moments (every so many pixels, a delay, a wait), never at its keyboard polls, so that a
  // run is recorded the same on every display.
  void serve_display(Clock::time_point now, bool record = true);
  void present_if_due(Clock::time_point now, bool record = true);
  // The screen as the run ends, whether or not a frame is due: a page keeps it.
  void present_last();
  void wait_for_input(int ms);
  void pace();
  // Sleeps until `end` while the display stays served and signals are acted on.
  void sleep_serving(Clock::time_point end);
  void take_input(std::chrono::milliseconds wait);
  void hold_while_paused();
  void update_title();
  void pace_in_chunks();
  bool takes_display_keys() const {
    const ConsoleState& c = machine.console;
    return !paused_ && (!script_ || (c.line_editing && !c.answers));
  }
  uint64_t paced_pixels() const { return machine.activity.draws - machine.activity.unpaced; }

  bool started_ = false, process_ready_ = false, shut_down_ = false;
  bool screenshot_failed_ = false;  // LAND1_SCREENSHOT could not be written
  int exit_status_ = 0;
  bool process_ending_ = false;
  bool ended_from_outside_ = false;  // a signal, the display, the replay's stop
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
  bool recorded_ = false;       // LAND1_RECORD began
  bool from_past_end_ = false;  // the run ended before LAND1_FROM's moment
  bool paused_ = false;
  Clock::duration paused_for_{};      // in all, so that delays and the clock leave it out
  uint64_t waiting_at_ = UINT64_MAX;  // the draw count at the last wait for a key
  std::string title_;
  ProgramWaits waits_;  // what the title says of the program's waits
};

// The one runtime; it lives as long as the process, through the exit handlers.
Runtime& runtime();

// The machine's frame with the text cursor's blink phase of `now`: on, then off, each
// kBlinkHalf long.
FrameView frame_at(std::chrono::steady_clock::time_point now);

// LAND1_REPLAY's recipe read into `settings`; empty, or the line that refuses it.
std::string use_replay(Settings& settings);

// The exit path's parts that start-up uses: the signal handlers and the handler that runs
// the exit path when the program returns from main.
void install_signal_handlers();
void shutdown_at_exit();

}  // namespace platform

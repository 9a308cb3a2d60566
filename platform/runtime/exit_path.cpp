#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/console/standard_output.h"
#include "platform/runtime/end_guard.h"
#include "platform/runtime/recipe_file.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_core.h"
#include "platform/screenshot/capture_scale.h"

// The exit path every way of ending goes through (a return from main, exit(), a signal, the
// display closed): the screenshot written, the display and the speaker closed, the status
// decided.

namespace platform {
namespace {

std::atomic<int> pending_signal{0};
std::atomic<bool> signal_arrived{false};  // never cleared: the end is on its way

void on_signal(int sig) {
  pending_signal.store(sig);
  signal_arrived.store(true);
  // Both hot paths take their slow branch next time, where the signal is acted on.
  machine.activity.service_at = 0;
  machine.activity.poll_service_at = 0;
}

// Ends the process at once, after the exit path, when exit handlers would hang.
void end_if_stranded(int status) {
  if (!runtime().stranded()) return;
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

void install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking read returns so the signal is seen
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void shutdown_at_exit() {
  runtime().begin_exit();
  runtime().shutdown();
  runtime().end_process();
  // From a return out of main the status is not known here; such a program ends well.
  end_if_stranded(0);
}

void Runtime::quit() {
  ended_from_outside_ = true;
  platform::exit(0);
}

void Runtime::interrupted() {
  ended_from_outside_ = true;
  platform::exit(128 + SIGINT);
}

void Runtime::shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  if (traits_.film && display_) hold_for_film(Display::Moment::ends);
  flush_standard_output();
  if (settings_.from && *settings_.from > moment()) {
    from_past_end_ = true;
    std::fprintf(stderr, "land1: LAND1_FROM=%llu: past the run's end (its last moment is %llu)\n",
                 static_cast<unsigned long long>(*settings_.from),
                 static_cast<unsigned long long>(moment()));
  }
  std::optional<Picture> picture = graphics_ ? std::optional(capture_picture()) : closed_picture_;
  // A run the program ended itself replays to its end; one ended from outside, to this moment.
  const std::string recipe = recipe_line(ended_from_outside_);
  if (graphics_) captures_.stop_recording(machine.frame(), paced_pixels(), speed_, recipe);
  // From here on library code, which may never come back (a desktop gone away meanwhile).
  arm_end_guard();
  if (display_) {
    present_last();
    if (graphics_) display_->close();
    display_->shutdown();
  }
  if (speaker_) speaker_->close();
  if (picture && !settings_.screenshot.empty()) {
    std::string error;
    hold_end_guard();
    if (!write_png(settings_.screenshot,
                   scaled_picture(*picture, screenshot_scale(settings_.capture_scale)),
                   {{kRecipeKeyword, recipe}}, error)) {
      screenshot_failed_ = true;
      std::fprintf(stderr, "land1: LAND1_SCREENSHOT: cannot write %s: %s\n",
                   printable_value(settings_.screenshot, kShownPathLength).c_str(), error.c_str());
    }
  }
  // The libraries' exit handlers still to come.
  arm_end_guard();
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
  else if (status == 0 && from_past_end_)
    status = 2;
  else if (status == 0 && (screenshot_failed_ || captures_.failed()))
    status = 1;
  // Only _Exit can change the status from an exit handler; stdio was flushed above.
  if (status != exit_status_) std::_Exit(status);
}

void Runtime::check_signals() {
  if (process_ending_) return;
  const int sig = pending_signal.exchange(0);
  if (sig == 0) return;
  ended_from_outside_ = true;
  platform::exit(sig == SIGHUP ? 0 : 128 + sig);
}

void exit(int status) {
  runtime().note_exit_status(status);
  set_end_guard_status(status);
  runtime().begin_exit();
  // The display first, while everything it draws with is still there: the C library's exit
  // runs other libraries' exit handlers (the desktop's graphics among them) before ours.
  runtime().shutdown();
  runtime().end_process();
  end_if_stranded(status);
  std::exit(status);
}

void check_signals() { runtime().check_signals(); }

bool ending_on_signal() { return signal_arrived.load(); }

}  // namespace platform

#include "platform/runtime/runtime.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/machine/machine.h"
#include "platform/screenshot/screenshot.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> pending_signal{0};

struct Runtime {
  Settings settings;
  std::unique_ptr<Display> display;
  bool graphics = false;
  int width = 320, height = 200;
  std::optional<Picture> closed_picture;  // the screen when graphics last closed
  bool shut_down = false;
  // Pacing: single-pixel writes `pixels_at` were due at `paced_at`.
  uint64_t speed = 0;
  uint64_t chunk = 8192;
  uint64_t pixels_at = 0;
  Clock::time_point paced_at{};
};

Runtime* rt = nullptr;

void on_signal(int sig) {
  pending_signal.store(sig);
  // Both hot paths take their slow branch next time, where the signal is acted on.
  activity.service_at = 0;
  activity.poll_service_at = 0;
}

void install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking read returns so the signal is seen
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void shutdown() {
  if (!rt || rt->shut_down) return;
  rt->shut_down = true;
  std::fflush(stdout);
  std::optional<Picture> picture =
      rt->graphics ? std::optional(capture_picture(rt->width, rt->height)) : rt->closed_picture;
  if (rt->display) {
    if (rt->graphics) rt->display->close();
    rt->display->shutdown();
  }
  if (picture && !rt->settings.screenshot.empty()) {
    std::string error;
    if (!write_png(rt->settings.screenshot, *picture, error))
      std::fprintf(stderr, "LAND1_SCREENSHOT: cannot write %s: %s\n",
                   rt->settings.screenshot.c_str(), error.c_str());
  }
  std::fflush(stderr);
}

void configure_pacing(Runtime& r) {
  const bool paced_display = r.settings.video != Video::headless;
  r.speed = r.settings.speed_given ? r.settings.speed.value_or(0) : (paced_display ? 20000 : 0);
  // Service often enough to pace smoothly (2 ms of pixels) and to present frames in time.
  r.chunk = r.speed ? std::max<uint64_t>(1, r.speed / 500) : 4096;
  r.pixels_at = 0;
  r.paced_at = Clock::now();
}

Runtime& runtime() {
  if (rt) return *rt;
  rt = new Runtime;
  const ParsedSettings parsed = parse_settings([](const char* n) { return std::getenv(n); });
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "land1: %s\n", parsed.error.c_str());
    std::_Exit(2);
  }
  rt->settings = parsed.settings;
  if (rt->settings.video == Video::automatic) rt->settings.video = automatic_video();
  rt->display = make_display(rt->settings.video, rt->settings);
  if (!rt->display) {
    const bool window = rt->settings.video == Video::window;
#ifdef LAND1_HAVE_WINDOW
    const char* why_window = "needs a desktop to open it on (DISPLAY or WAYLAND_DISPLAY)";
#else
    const char* why_window = "this build has no window display (SDL2 was not found)";
#endif
    std::fprintf(stderr,
                 "land1: LAND1_VIDEO=%s: %s; LAND1_VIDEO accepts window, terminal or headless\n",
                 window ? "window" : "terminal",
                 window ? why_window : "needs a terminal on standard output");
    std::_Exit(2);
  }
  configure_pacing(*rt);
  install_signal_handlers();
  std::atexit(shutdown);
  return *rt;
}

}  // namespace

const Settings& settings() { return runtime().settings; }

Display& display() { return *runtime().display; }

void exit(int status) { std::exit(status); }

void check_signals() {
  const int sig = pending_signal.exchange(0);
  if (sig == 0) return;
  platform::exit(sig == SIGHUP ? 0 : 128 + sig);
}

void graphics_opened(int width, int height) {
  Runtime& r = runtime();
  r.graphics = true;
  r.width = width;
  r.height = height;
  r.display->open(width, height);
}

void graphics_closed() {
  Runtime& r = runtime();
  if (!r.graphics) return;
  r.closed_picture = capture_picture(r.width, r.height);
  r.graphics = false;
  r.display->close();
}

bool graphics_active() { return rt && rt->graphics; }
int screen_width() { return rt ? rt->width : 320; }
int screen_height() { return rt ? rt->height : 200; }
uint64_t pixels_per_second() { return runtime().speed; }

void service() {
  check_signals();
  Runtime& r = runtime();
  if (r.speed) {
    const uint64_t pixels = activity.draws - activity.unpaced;
    const auto now = Clock::now();
    const double ahead = double(pixels - r.pixels_at) / double(r.speed);  // seconds
    const auto due = r.paced_at + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::min(ahead, 1.0)));
    if (ahead > 1.0 || due > now + std::chrono::milliseconds(50) ||
        due + std::chrono::milliseconds(50) < now) {
      // After a pause (the dialogue) or a jump, start pacing afresh instead of catching up.
      r.pixels_at = pixels;
      r.paced_at = now;
    } else if (due > now) {
      std::this_thread::sleep_until(due);
    }
  }
  r.display->service();
  activity.service_at = activity.draws + r.chunk;
}

namespace testing_hooks {
void install(std::unique_ptr<Display> d, Settings s) {
  if (!rt) {
    rt = new Runtime;
    install_signal_handlers();
    std::atexit(shutdown);
  }
  rt->display = std::move(d);
  rt->settings = std::move(s);
  rt->graphics = false;
  rt->closed_picture.reset();
  rt->shut_down = false;
  configure_pacing(*rt);
}
}  // namespace testing_hooks

}  // namespace platform

#pragma once
// What a display does for the platform. Each display lives in its own folder; only the
// registry knows them. All calls come from the program's one thread.

#include <cstdint>
#include <memory>

#include "platform/runtime/settings.h"

namespace platform {

class Display {
 public:
  virtual ~Display() = default;

  // Graphics started: a mode of `width` x `height` is on; video memory and the colour
  // registers already hold the start picture (platform::video_memory, platform::dac).
  virtual void open(int width, int height) = 0;

  // Graphics closed: back to the text screen. Called at most once per open().
  virtual void close() = 0;

  // Called while the program draws (every couple of milliseconds of its work): take input
  // into the key queue, present a frame when one is due.
  virtual void service() = 0;

  // The program waits for input (a key, a line): return when input may have arrived or after
  // about `ms` milliseconds, having taken what came into the key queue.
  virtual void wait_for_input(int ms) = 0;

  // Keyboard poll `poll` (counted from 1) is being answered; `idle` when nothing was drawn
  // since the previous poll. A display may queue keys here.
  virtual void on_poll(uint64_t poll, bool idle) {
    (void)poll;
    (void)idle;
  }

  // The poll number at which on_poll must be called even when nothing is idle.
  virtual uint64_t next_poll_event() const { return UINT64_MAX; }

  // getch() found no key: queue one (a display that cannot wait must), or just wait.
  virtual void on_starved() { wait_for_input(50); }

  // Integer input and console text go through standard input and output in any case.
  virtual bool uses_standard_streams() const { return false; }

  // The program ends, whatever the way: leave the screen or terminal as it was found.
  virtual void shutdown() {}

  // Speaker: a square wave of `hz` (0 is silence) from now on.
  virtual void speaker(unsigned hz) { (void)hz; }
};

// The display that the settings ask for; prints nothing, returns null when unavailable.
std::unique_ptr<Display> make_display(Video video, const Settings& settings);

// Which display `automatic` picks on this machine.
Video automatic_video();

}  // namespace platform

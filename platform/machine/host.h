#pragma once
// What the PC's services need from the life around them (settings, display, signals, pacing),
// without knowing it: the runtime installs itself as the host. Until then a quiet host
// answers, so that the services also work on their own.

#include <cstdint>

#include "platform/machine/geometry.h"

namespace platform {

class Host {
 public:
  virtual ~Host() = default;

  // The settings are read and the display chosen, once; an unusable setting ends here.
  virtual void start() = 0;
  // The cold path of the draw counter: pacing, frames, input and signals.
  virtual void service() = 0;
  // Keyboard poll `poll` is answered on its slow path; `idle` when nothing was drawn since
  // the previous poll. Keys that arrived go into the machine's key queue.
  virtual void keyboard_poll(uint64_t poll, bool idle) = 0;
  // The poll number at which the slow poll path must run even with nothing else to do.
  virtual uint64_t next_poll_event() = 0;
  // getch() found no key: wait for one or queue one.
  virtual void key_starved() = 0;
  // Graphics began in a mode of `size`, or ended.
  virtual void graphics_opened(Size size) = 0;
  virtual void graphics_closed() = 0;
  // Integer input and console text go through standard input and output in any case.
  virtual bool uses_standard_streams() = 0;
  // The speaker sounds `hz` from now on (0: silence).
  virtual void speaker(unsigned hz) = 0;
  // `ms` milliseconds pass while the display stays served.
  virtual void delay(unsigned ms) = 0;
  // A key of an answer given beforehand was typed on the screen: the time a watcher needs
  // to follow the typing passes (none at full speed).
  virtual void answer_key_typed() = 0;
  // Ends the program now if a signal asked for it.
  virtual void check_signals() = 0;
};

// The host in charge; never null.
Host& host();
// Makes `h` the host (null: the quiet one again).
void set_host(Host* h);

}  // namespace platform

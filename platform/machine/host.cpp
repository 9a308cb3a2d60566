#include "platform/machine/host.h"

#include "platform/machine/machine.h"

namespace platform {
namespace {

// Nothing around the machine: no display, no pacing, no signals; a key asked for and not
// there is Esc, so that nothing waits forever.
class QuietHost final : public Host {
 public:
  void start() override {}
  void service() override { machine.activity.service_at = machine.activity.draws + 4096; }
  void keyboard_poll(uint64_t, bool) override {}
  uint64_t next_poll_event() override { return UINT64_MAX; }
  void key_starved() override { machine.keys.push_back(27); }
  void graphics_opened(Size) override {}
  void graphics_closed() override {}
  bool uses_standard_streams() override { return true; }
  void speaker(unsigned) override {}
  void delay(unsigned) override {}
  void answer_key_typed() override {}
  void check_signals() override {}
};

QuietHost quiet;
Host* current = &quiet;

}  // namespace

Host& host() { return *current; }

void set_host(Host* h) { current = h ? h : &quiet; }

}  // namespace platform

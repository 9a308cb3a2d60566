#include "tests/window/xvfb.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace land1_test {

bool Xvfb::installed() { return !find_program("Xvfb").empty(); }

Xvfb::Xvfb() {
  if (find_program("Xvfb").empty()) return;
  Launch launch;
  // -displayfd: the server picks a free display number and writes it when it is ready.
  launch.argv = {"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
  launch.inherit_environment = true;
  launch.in = launch.err = Stream::null();
  launch.out = Stream::pipe();
  server_ = std::make_unique<ChildProcess>(launch);
  if (!server_->started()) {
    server_.reset();
    return;
  }
  std::string number;
  for (;;) {
    pollfd p{server_->output(), POLLIN, 0};
    if (::poll(&p, 1, 20000) <= 0) break;
    char c;
    if (::read(server_->output(), &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  if (number.empty()) {
    server_.reset();  // killed and reaped
    return;
  }
  display_ = ":" + number;
}

void Xvfb::kill_now() {
  if (server_) server_->kill(SIGKILL);
}

Xvfb::~Xvfb() {
  if (!server_) return;
  server_->kill(SIGTERM);  // lets it remove its lock file and socket
  server_->wait();
}

}  // namespace land1_test

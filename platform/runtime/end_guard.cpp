#include "platform/runtime/end_guard.h"

#ifndef __EMSCRIPTEN__
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
// A page has no other thread to keep it alive, nor one to end it.
void set_end_guard_status(int) {}
void arm_end_guard() {}
void hold_end_guard() {}
#else
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(2);

struct Guard {
  std::mutex m;
  std::condition_variable changed;
  bool started = false;
  bool armed = false;
  Clock::time_point deadline;
  int status = 0;
};

// Never destroyed: the guard's thread goes on through the static destructors.
Guard& guard() {
  static Guard* g = new Guard;
  return *g;
}

void watch() {
  Guard& g = guard();
  std::unique_lock lock(g.m);
  for (;;) {
    if (!g.armed) {
      g.changed.wait(lock);
    } else if (Clock::now() >= g.deadline) {
      // No flush: a thread that never comes back may hold the stream's lock.
      ::_exit(g.status);
    } else {
      g.changed.wait_until(lock, g.deadline);
    }
  }
}

}  // namespace

void set_end_guard_status(int status) {
  std::lock_guard lock(guard().m);
  guard().status = status;
}

void arm_end_guard() {
  Guard& g = guard();
  std::lock_guard lock(g.m);
  g.armed = true;
  g.deadline = Clock::now() + kLimit;
  g.changed.notify_all();
  if (g.started) return;
  g.started = true;
  // The guard takes no signals: the program's thread acts on them.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  std::thread(watch).detach();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void hold_end_guard() {
  std::lock_guard lock(guard().m);
  guard().armed = false;
}
#endif

}  // namespace platform

#include "platform/console/poke_and_poll.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/console/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"

namespace {

using namespace platform;

// The loop it stands for.
bool poke_then_poll_each(const uint16_t* offset, const uint8_t* color, int count) {
  for (int i = 0; i < count; ++i) {
    poke(offset[i], color[i]);
    if (kbhit()) return true;
  }
  return false;
}

// What the platform sees after each call: every counter, the screen and the keys.
struct Seen {
  bool key;
  uint64_t draws, polls, service_at, poll_service_at, draws_at_poll;
  std::vector<uint8_t> screen;
  std::size_t keys;
  bool operator==(const Seen&) const = default;
};

// A run of calls with runs of every length, keys taken off as they come, and now and then two
// polls with nothing drawn between (the program waiting) and a pixel without a poll.
std::vector<Seen> trace(bool (*plot)(const uint16_t*, const uint8_t*, int),
                        std::vector<ScriptedKey> script) {
  test_access::start_machine(0, std::move(script));
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> length(0, 120), any16(0, 65535), byte(0, 255), coin(0, 7);
  std::vector<Seen> seen;
  for (int call = 0; call < 400; ++call) {
    std::vector<uint16_t> offset(std::size_t(length(rng)));
    std::vector<uint8_t> color(offset.size());
    for (std::size_t i = 0; i < offset.size(); ++i)
      offset[i] = uint16_t(any16(rng)), color[i] = uint8_t(byte(rng));
    const bool key = plot(offset.data(), color.data(), int(offset.size()));
    if (key) clear_keys();
    if (coin(rng) == 0) {
      kbhit();
      if (kbhit()) clear_keys();
    }
    if (coin(rng) == 0) poke(uint16_t(any16(rng)), 1);
    const Activity& a = machine.activity;
    seen.push_back({key, a.draws, a.polls, a.service_at, a.poll_service_at, a.draws_at_poll,
                    std::vector<uint8_t>(machine.video_bytes(), machine.video_bytes() + 65536),
                    machine.keys.size()});
  }
  return seen;
}

TEST(PokeAndPoll, SeenAsTheLoopOfPokesAndPollsAtEveryStep) {
  using Script = std::vector<ScriptedKey>;
  for (const Script& script :
       {Script{}, Script{{1, 'x'}}, Script{{2, 'x'}, {3, 'y'}}, Script{{45, 'a'}, {46, 'b'}},
        Script{{100, 'q'}, {4095, 'w'}, {4096, 'e'}, {4097, 'r'}, {9000, 27}},
        Script{{20000, 'z'}}}) {
    const std::vector<Seen> want = trace(&poke_then_poll_each, script);
    const std::vector<Seen> got = trace(&poke_and_poll, script);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_TRUE(got[i] == want[i])
          << "call " << i << ": key " << got[i].key << "/" << want[i].key << " draws "
          << got[i].draws << "/" << want[i].draws << " polls " << got[i].polls << "/"
          << want[i].polls << " service at " << got[i].service_at << "/" << want[i].service_at
          << " script of " << script.size();
  }
}

}  // namespace

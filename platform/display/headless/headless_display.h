#pragma once
#include <cstddef>
#include <vector>

#include "platform/display/display.h"
#include "platform/speaker/speaker.h"

namespace platform {

// Shows nothing; its keyboard is the key script. When the script is used up and the program
// polls twice in a row without drawing (it waits for a key), the keyboard answers Esc, so a
// headless run always ends by itself. Its speaker is silent but logs each change, the first
// kSpeakerLogLimit of them, so that a program sweeping tones for hours cannot exhaust memory.
class HeadlessDisplay final : public Display {
 public:
  static constexpr std::size_t kSpeakerLogLimit = 65536;

  explicit HeadlessDisplay(std::vector<ScriptedKey> script);

  void open(int, int) override {}
  void close() override {}
  void service() override {}
  void wait_for_input(int) override;
  void on_poll(uint64_t poll, bool idle) override;
  uint64_t next_poll_event() const override;
  void on_starved() override;
  bool uses_standard_streams() const override { return true; }
  void speaker(unsigned hz) override;

  const std::vector<SpeakerChange>& speaker_log() const { return speaker_log_; }

 private:
  std::vector<ScriptedKey> script_;
  std::size_t next_ = 0;
  std::vector<SpeakerChange> speaker_log_;
};

}  // namespace platform

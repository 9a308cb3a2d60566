#pragma once
// Where the speaker's tone goes: an output of its own beside the display (the window plays
// it, the others keep it silent, headless keeps a log of it).

#include <chrono>
#include <cstddef>
#include <vector>

namespace platform {

class SpeakerOutput {
 public:
  virtual ~SpeakerOutput() = default;
  // A square wave of `hz` from now on; 0 is silence.
  virtual void set(unsigned hz) = 0;
  // The program ends: release the sound device.
  virtual void close() {}
};

class SilentSpeaker final : public SpeakerOutput {
 public:
  void set(unsigned) override {}
};

// One change of the speaker: the tone from `at` on, 0 for silence.
struct SpeakerChange {
  std::chrono::steady_clock::time_point at;
  unsigned hz;
};

// Silent, but logs each change, the first kLimit of them, so that a program sweeping tones
// for hours cannot exhaust memory.
class LoggedSpeaker final : public SpeakerOutput {
 public:
  static constexpr std::size_t kLimit = 65536;

  void set(unsigned hz) override {
    if (log_.size() < kLimit) log_.push_back({std::chrono::steady_clock::now(), hz});
  }
  const std::vector<SpeakerChange>& log() const { return log_; }

 private:
  std::vector<SpeakerChange> log_;
};

}  // namespace platform

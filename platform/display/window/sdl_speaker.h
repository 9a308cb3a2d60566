#pragma once
// The speaker through SDL audio: the device opens at the first tone and then plays the
// current tone (or silence) until it is closed.

#include <SDL.h>

#include <atomic>

#include "platform/display/window/square_wave.h"
#include "platform/runtime/speaker_output.h"

namespace platform::window {

class SdlSpeaker final : public SpeakerOutput {
 public:
  static constexpr int kSampleRate = 44100;

  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() override { close(); }

  // A square wave of `hz` from now on; 0 is silence. Without an audio device it stays silent.
  void set(unsigned hz) override;

  // Stops the sound and releases the device.
  void close() override;

 private:
  static void callback(void* self, Uint8* stream, int bytes);

  std::atomic<unsigned> hz_{0};
  SquareWave wave_{kSampleRate};
  SDL_AudioDeviceID device_ = 0;
  bool failed_ = false;
};

}  // namespace platform::window

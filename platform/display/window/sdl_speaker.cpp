#include "platform/display/window/sdl_speaker.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/display/window/library_chatter.h"

namespace platform::window {

void SdlSpeaker::callback(void* self, Uint8* stream, int bytes) {
  auto* s = static_cast<SdlSpeaker*>(self);
  s->wave_.fill(reinterpret_cast<int16_t*>(stream), std::size_t(bytes) / sizeof(int16_t),
                s->hz_.load(std::memory_order_relaxed));
}

void SdlSpeaker::set(unsigned hz) {
  hz_.store(hz, std::memory_order_relaxed);
  if (device_ || failed_ || hz == 0) return;
  // Opened on the first tone: a program that never sounds never touches the audio system.
  CaughtStderr chatter;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failed_ = true;
    chatter.release();
    std::fprintf(stderr, "land1: no sound: %s\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a tone starts and stops in time with the program
  want.callback = callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    failed_ = true;
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    chatter.release();
    std::fprintf(stderr, "land1: no sound: %s\n", why.c_str());
    return;
  }
  chatter.release();
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::close() {
  hz_.store(0);
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::window

#pragma once
// An animated GIF read back with giflib for tests: each frame composed onto the screen as a
// viewer shows it, in 8-bit red, green, blue.

#include <cstdint>
#include <string>
#include <vector>

namespace land1_test {

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;  // the rectangle the frame drew
  bool local_palette = false;
  int delay_cs = 0;
  std::vector<uint8_t> rgb;  // the whole screen after this frame, red, green, blue per pixel
};

struct GifAnimation {
  int width = 0, height = 0;
  int aspect_byte = 0;
  bool loops = false;  // the looping application extension is there
  std::vector<GifFrame> frames;
};

// False with a reason when `path` is not a readable GIF.
bool read_gif(const std::string& path, GifAnimation& out, std::string& error);

}  // namespace land1_test

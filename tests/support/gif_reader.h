#pragma once
// An animated GIF read back with giflib for tests: each frame composed onto the screen as a
// viewer shows it, in 8-bit red, green, blue; the whole animation at once or frame by frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GifFileType;

namespace land1_test {

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;  // the rectangle the frame drew
  bool local_palette = false;
  int transparent = -1;  // the index that leaves the picture below; -1: none
  int delay_cs = 0;
  std::vector<uint8_t> rgb;  // the whole screen after this frame, red, green, blue per pixel
};

struct GifAnimation {
  int width = 0, height = 0;
  int aspect_byte = 0;
  bool loops = false;  // the looping application extension is there
  std::vector<std::string> comments;
  std::vector<GifFrame> frames;
};

// One frame after another, only the screen so far in memory (for animations of any length).
class GifFrameReader {
 public:
  GifFrameReader();
  ~GifFrameReader();
  // False with a reason when `path` is not a GIF.
  bool open(const std::string& path, std::string& error);
  int width() const;
  int height() const;
  int aspect_byte() const;
  // The next frame into `frame` (its rgb the screen after it): false at the end, and false
  // with a reason in `error` when the file is broken. Comments and the loop extension met
  // on the way are in animation().
  bool next(GifFrame& frame, std::string& error);
  // What the file said besides its frames so far (frames stays empty).
  const GifAnimation& animation() const { return info_; }

 private:
  GifFileType* gif_ = nullptr;
  GifAnimation info_;
  std::vector<uint8_t> canvas_;
};

// False with a reason when `path` is not a readable GIF.
bool read_gif(const std::string& path, GifAnimation& out, std::string& error);

// Whether `a` and `b` show the same: the same screen size, and the same pictures in turn for
// the same time each (a frame that changes nothing only lengthens the one before). False with
// what differs first in `why`.
bool same_animation(const std::string& a, const std::string& b, std::string& why);

}  // namespace land1_test

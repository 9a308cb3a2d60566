// The recorder over random drawing: rectangles filled, colour registers changed and time
// passing at several capture scales, the animation decoded with giflib. Every composed frame
// is a screen that was offered, in the order offered; the last is the final screen; every
// delay is at least 2 cs and the final hold 3 s. The input left after the drawing is the
// recording's comment, which the comment reader gives back alone and whole.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine/frame_view.h"
#include "platform/recorder/gif_comments.h"
#include "platform/recorder/recorder.h"
#include "platform/screenshot/capture_scale.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/gif_reader.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;

// The screen as a capture at `scale` shows it, as one hash of its red, green and blue.
std::size_t screen_hash(const platform::FrameView& f, int scale) {
  const platform::Picture p = platform::scaled_picture(platform::to_picture(f), scale);
  std::string rgb;
  rgb.reserve(p.pixels.size() * 3);
  for (const uint8_t v : p.pixels)
    for (int c = 0; c < 3; ++c) rgb += char(p.palette[std::size_t(3 * v + c)]);
  return std::hash<std::string>()(rgb);
}

std::size_t rgb_hash(const std::vector<uint8_t>& rgb) {
  return std::hash<std::string>()(std::string(rgb.begin(), rgb.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  land1_fuzz::Input in(data, size);
  const int scale = int(in.byte() % 3);  // exact, 1 and 2 times the 4:3 size
  std::vector<uint8_t> pixels(std::size_t(kWidth) * kHeight);
  uint8_t dac[256][3] = {};
  for (int i = 0; i < 256; ++i) dac[i][0] = dac[i][1] = dac[i][2] = uint8_t(i % 64);
  platform::FrameView frame;
  frame.size = {kWidth, kHeight};
  frame.pixels = pixels.data();
  frame.dac = dac;

  char path[] = "/tmp/land1_fuzz_recorder_XXXXXX";
  const int fd = ::mkstemp(path);
  LAND1_FUZZ_CHECK(fd >= 0, "no temporary file");
  std::FILE* out = ::fdopen(fd, "wb");
  LAND1_FUZZ_CHECK(out != nullptr, "no temporary file");
  platform::Recorder recorder;
  std::string error;
  LAND1_FUZZ_CHECK(recorder.start(out, frame, scale, error), "cannot start: %s", error.c_str());
  recorder.time().pixels(0, 0);
  std::vector<std::size_t> offered = {screen_hash(frame, scale)};
  uint64_t draws = 0, paced = 0;
  for (int step = 0; step < 48 && !in.empty(); ++step) {
    const uint8_t op = in.byte();
    switch (op % 4) {
      case 0: {  // a rectangle filled
        const int x = in.byte() * kWidth / 256, y = in.byte() * kHeight / 256;
        const int w = 1 + in.byte() % (kWidth - x), h = 1 + in.byte() % (kHeight - y);
        const uint8_t colour = in.byte();
        for (int r = y; r < y + h; ++r)
          std::memset(pixels.data() + std::size_t(r) * kWidth + std::size_t(x), colour,
                      std::size_t(w));
        ++draws;
        break;
      }
      case 1: {  // a colour register changed
        const uint8_t i = in.byte();
        for (int c = 0; c < 3; ++c) dac[i][c] = uint8_t(in.byte() % 64);
        ++draws;
        break;
      }
      case 2:  // paced pixels at some speed
        paced += in.byte() * 100u;
        recorder.time().pixels(paced, (op >> 2) * 1000u);
        break;
      default:  // a delay
        recorder.time().add(uint64_t(in.byte()) * 1000u);
        break;
    }
    recorder.offer(frame, draws);
    if (op % 4 < 2) {  // the screen may have changed
      const std::size_t now = screen_hash(frame, scale);
      if (now != offered.back()) offered.push_back(now);
    }
  }
  const std::string comment = in.rest();
  recorder.set_comment(comment);
  const bool written = recorder.finish(frame, error);
  std::fclose(out);
  std::vector<std::string> comments;
  std::string comments_error;
  std::FILE* back = std::fopen(path, "rb");
  const bool comments_read =
      written && back && platform::read_gif_comments(back, 1 << 20, comments, comments_error);
  if (back) std::fclose(back);
  land1_test::GifAnimation gif;
  std::string read_error;
  const bool read = written && land1_test::read_gif(path, gif, read_error);
  ::unlink(path);
  LAND1_FUZZ_CHECK(written, "not written: %s", error.c_str());
  LAND1_FUZZ_CHECK(read, "not read back: %s", read_error.c_str());
  LAND1_FUZZ_CHECK(!gif.frames.empty(), "no frames");
  LAND1_FUZZ_CHECK(comments_read, "comments not read back: %s", comments_error.c_str());
  LAND1_FUZZ_CHECK(comments.size() == (comment.empty() ? 0u : 1u), "%zu comments for one",
                   comments.size());
  LAND1_FUZZ_CHECK(comment.empty() || comments[0] == comment, "the comment changed");
  // Each composed frame is an offered screen, in order.
  std::size_t at = 0;
  for (std::size_t i = 0; i < gif.frames.size(); ++i) {
    const std::size_t h = rgb_hash(gif.frames[i].rgb);
    while (at < offered.size() && offered[at] != h) ++at;
    LAND1_FUZZ_CHECK(at < offered.size(), "frame %zu of %zu was never offered, or out of order", i,
                     gif.frames.size());
    if (i + 1 < gif.frames.size())
      LAND1_FUZZ_CHECK(gif.frames[i].delay_cs >= 2, "frame %zu shows %d cs", i,
                       gif.frames[i].delay_cs);
  }
  LAND1_FUZZ_CHECK(rgb_hash(gif.frames.back().rgb) == offered.back(),
                   "the last frame is not the final screen");
  LAND1_FUZZ_CHECK(gif.frames.back().delay_cs == 300, "final hold %d cs",
                   gif.frames.back().delay_cs);
  return 0;
}

#pragma once
// Frames as small as GIF allows for the same pictures: each frame only the rectangle around
// the pixels whose colour changed, drawn with the global table wherever its colours are there
// or can still be added (a table of its own only where they cannot), the unchanged pixels
// inside the rectangle all one transparent index (runs of one index are what LZW codes best),
// and the narrowest code width its indices allow.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine/frame_view.h"
#include "platform/recorder/gif_encoder.h"
#include "platform/recorder/global_colors.h"

namespace platform {

// A screen as a viewer sees it: the video memory and the colour each register gives.
struct ScreenColors {
  Size size;
  std::vector<uint8_t> pixels;  // size.width * size.height register numbers, row by row
  std::array<Rgb, 256> colors{};

  // Copies `frame`'s pixels and registers.
  void take(const FrameView& frame);
  Rgb at(std::size_t i) const { return colors[pixels[i]]; }
};

class FramePacker {
 public:
  // Frames of `mode` screens stretched to `out` pixels by nearest source pixel, as
  // stretch_pixels() does.
  void start(Size mode, Size out);

  // The frame that turns `before` into `after` (both `mode` screens; no `before`: the first
  // frame, the whole screen) into `image`, all but its delay; `global` gets the colours it
  // adds. False, `image` untouched, when no pixel looks different.
  bool pack(const ScreenColors* before, const ScreenColors& after, GlobalColors& global,
            GifImage& image);

 private:
  // How a frame's pixels become indices: changed[r] for a changed pixel of register r; with
  // no transparent index, kept[r] for an unchanged one.
  struct Mapping {
    std::array<int16_t, 256> changed, kept;
    int transparent = -1, code_bits = 8;
    std::vector<uint8_t> local_table;
  };
  bool map_to_global(const ScreenColors& after, GlobalColors& global, Mapping& m) const;
  void map_to_local(const ScreenColors& after, Mapping& m) const;

  Size mode_, out_;
  std::vector<int> column_, row_;      // the source column / row of each output one
  std::vector<int> first_x_, last_x_;  // the output columns of each source column's range
  std::vector<int> first_y_, last_y_;
  std::array<bool, 256> needed_{};  // registers that changed pixels show
  std::vector<uint32_t> changed_;   // the changed pixels of the frame being packed
  std::vector<uint8_t> area_;       // its source rectangle's indices, when stretched
};

}  // namespace platform

#pragma once
// The exact picture as an image of the kitty graphics protocol: the screen's own pixels, sent
// once whole, compressed, then only what changed, as edits of the image's frame where the
// terminal keeps animation frames (kitty), else the whole image again under the same image
// and placement ids (which replaces it without a flicker). The terminal scales the image to
// the cells it is placed on, as the window scales its picture: the largest 4:3 box of whole
// cells (a whole multiple of the 4:3 size where the cells allow), centred. The image is
// deleted at the end.

#include <string>
#include <string_view>

#include "platform/display/terminal/picture_encoder.h"
#include "platform/display/terminal/pixel_layout.h"

namespace platform::terminal {

// zlib's compressed form of `raw` (the protocol's o=z).
using Compress = std::string (*)(std::string_view raw);

// The image's id: one that other programs are unlikely to pick.
inline constexpr int kKittyImageId = 0x4C41;

class KittyEncoder final : public PictureEncoder {
 public:
  // `frame_edits`: the terminal edits an image's frames in place.
  KittyEncoder(Compress compress, bool frame_edits)
      : compress_(compress), frame_edits_(frame_edits) {}

  void lay_out(int cols, int rows, Size cell, Size mode) override;
  std::string encode(const Picture& picture, std::optional<Point> pointer) override;
  int status_row() const override { return layout_.status_row(); }
  bool reduced() const override { return layout_.scale < 1; }
  Point pixel_at(int col, int row) const override;
  void invalidate() override { shown_valid_ = false; }
  std::string finish() override;

  // The cells the image is placed on: its top left one and how many across and down.
  struct Placement {
    int col = 0, row = 0, cols = 0, rows = 0;
  };
  const Placement& placement() const { return placement_; }

 private:
  // One command: `keys`, then `rgb` (packed red, green, blue) compressed, in chunks.
  std::string command(const std::string& keys, std::string_view rgb) const;

  // One edit of rectangle `r` of `next`, in as many pieces as its data needs.
  void append_edit(std::string& out, const Picture& next, const Rect& r) const;

  Compress compress_;
  bool frame_edits_;
  PixelLayout layout_;
  Placement placement_;
  Size mode_{320, 200};
  Picture shown_;
  bool shown_valid_ = false;
  bool transmitted_ = false;  // the terminal holds our image
};

// `bytes` in base64.
std::string base64(std::string_view bytes);

}  // namespace platform::terminal

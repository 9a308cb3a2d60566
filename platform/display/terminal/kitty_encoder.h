#pragma once
// The exact picture as an image of the kitty graphics protocol: sent once whole, compressed,
// then only what changed, as edits of the image's frame where the terminal keeps animation
// frames (kitty), else the whole image again under the same image and placement ids (which
// replaces it without a flicker). The image is deleted at the end.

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
  Point pixel_at(int col, int row) const override {
    return pixel_under_cell(layout_, mode_, col, row);
  }
  void invalidate() override { shown_valid_ = false; }
  std::string finish() override;

 private:
  // One command: `keys`, then `rgb` (packed red, green, blue) compressed, in chunks.
  std::string command(const std::string& keys, std::string_view rgb) const;

  // One edit of rectangle `r` of `next`, in as many pieces as its data needs.
  void append_edit(std::string& out, const Picture& next, const Rect& r) const;

  Compress compress_;
  bool frame_edits_;
  PixelLayout layout_;
  Size mode_{320, 200};
  Picture shown_;
  bool shown_valid_ = false;
  bool transmitted_ = false;  // the terminal holds our image
};

// `bytes` in base64.
std::string base64(std::string_view bytes);

}  // namespace platform::terminal

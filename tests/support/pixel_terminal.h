#pragma once
// A terminal's pixels as the bytes a program wrote would draw them: kitty graphics images
// (transmitted, frame edits applied, deleted) and sixel pictures (decoded by libsixel), each
// placed at the cursor's cell. Text is ignored. For tests of the terminal's pixel modes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct Picture;
}

namespace land1_test {

class PixelTerminal {
 public:
  // A text area of `cols` x `rows` cells of `cell_w` x `cell_h` pixels, black.
  PixelTerminal(int cols, int rows, int cell_w, int cell_h);

  // Interprets `bytes` (whole sequences; a sequence cut at the end waits for the next call).
  void feed(std::string_view bytes);

  // The area's pixel (x, y) as 0xRRGGBB: the kitty image on top where there is one (scaled to
  // its cells by nearest pixel, as kitty does), else a sixel's.
  uint32_t at(int x, int y) const;

  // The kitty image's own pixels (0xRRGGBB, row by row) and size, and the cells it covers.
  const std::vector<uint32_t>& kitty_pixels() const { return kitty_; }
  int kitty_width() const { return kw_; }
  int kitty_height() const { return kh_; }
  int kitty_cols() const { return kc_; }
  int kitty_rows() const { return kr_; }

  int kitty_images() const { return kitty_present_ ? 1 : 0; }
  int kitty_commands() const { return kitty_commands_; }
  int sixels() const { return sixels_; }
  // Something went wrong (a sequence we could not decode): what.
  const std::string& error() const { return error_; }

 private:
  void kitty(std::string_view keys, std::string_view payload);
  void sixel(std::string_view dcs);

  int cols_, rows_, cw_, ch_;
  int col_ = 0, row_ = 0, saved_col_ = 0, saved_row_ = 0;
  std::vector<uint32_t> sixel_layer_;
  // The kitty image and where it is.
  bool kitty_present_ = false;
  int kx_ = 0, ky_ = 0, kw_ = 0, kh_ = 0, kc_ = 0, kr_ = 0;
  std::vector<uint32_t> kitty_;
  std::string chunk_keys_, chunk_data_;
  bool chunking_ = false;
  int kitty_commands_ = 0, sixels_ = 0;
  std::string pending_, error_;
};

// Pixels of `want` (palette indices) that the kitty image does not hold exactly.
int kitty_mismatches(const PixelTerminal& t, const platform::Picture& want, std::string& where);

// Pixels of `want` (palette indices) that `t` does not show with its top left corner at
// (`x0`, `y0`), each colour within `tolerance` per channel; the first few are described in
// `where`.
int mismatching_pixels(const PixelTerminal& t, int x0, int y0, const platform::Picture& want,
                       int tolerance, std::string& where);

}  // namespace land1_test

// Frames packed small still decode to the screens they were made from: tiny screens through
// the packer, the encoder and giflib's decoder.

#include "platform/recorder/frame_packer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/recorder/gif_encoder.h"
#include "platform/recorder/global_colors.h"
#include "platform/screenshot/capture_scale.h"
#include "tests/support/gif_reader.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::GifImage;
using platform::Rect;
using platform::Rgb;
using platform::ScreenColors;
using platform::Size;

ScreenColors screen(Size size, std::vector<uint8_t> pixels, std::array<Rgb, 256> colors) {
  ScreenColors s;
  s.size = size;
  s.pixels = std::move(pixels);
  s.colors = colors;
  return s;
}

// Register r gives grey r, so every register its own colour.
std::array<Rgb, 256> greys() {
  std::array<Rgb, 256> c{};
  for (uint32_t r = 0; r < 256; ++r) c[r] = r << 16 | r << 8 | r;
  return c;
}

// The screen as a viewer should see it at `out` size.
std::vector<uint8_t> rgb_of(const ScreenColors& s, Size out) {
  std::vector<uint8_t> stretched(std::size_t(out.width) * std::size_t(out.height));
  platform::stretch_pixels(s.pixels.data(), s.size, stretched.data(), out);
  std::vector<uint8_t> rgb;
  for (uint8_t v : stretched)
    for (int shift : {16, 8, 0}) rgb.push_back(uint8_t(s.colors[v] >> shift));
  return rgb;
}

struct Recorded {
  std::vector<GifImage> images;    // the frames as packed
  std::vector<std::size_t> shows;  // the screen each frame shows
  land1_test::GifAnimation gif;    // the file read back
};

// `screens` one after another as frames of a file; `fixed`: a global table that cannot be
// filled in later, the first screen's colours.
Recorded record(const std::vector<ScreenColors>& screens, int scale, bool fixed = false) {
  Recorded r;
  const Size mode = screens.front().size;
  const Size out = platform::capture_size(mode, scale);
  const land1_test::TempDir dir("land1_pack_");
  const std::string path = dir.file("run.gif");
  std::FILE* file = std::fopen(path.c_str(), "w+b");
  EXPECT_NE(file, nullptr);
  platform::GlobalColors global;
  platform::GifPalette first{};
  for (std::size_t i = 0; i < 256; ++i)
    for (std::size_t c = 0; c < 3; ++c)
      first[3 * i + c] = uint8_t(screens.front().colors[i] >> (16 - 8 * c));
  fixed ? global.start_fixed(first) : global.start_empty();
  platform::GifEncoder gif;
  std::string error;
  EXPECT_TRUE(gif.open(file, out, 0, first, error)) << error;
  platform::FramePacker packer;
  packer.start(mode, out);
  const ScreenColors* before = nullptr;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    GifImage image;
    if (!packer.pack(before, screens[i], global, image)) continue;
    image.delay_cs = uint16_t(i + 1);
    EXPECT_TRUE(gif.add_frame(image, error)) << error;
    r.images.push_back(image);
    r.shows.push_back(i);
    before = &screens[i];
  }
  EXPECT_TRUE(gif.finish(global.table(), error)) << error;
  std::fclose(file);
  EXPECT_TRUE(land1_test::read_gif(path, r.gif, error)) << error;
  EXPECT_EQ(r.gif.frames.size(), r.images.size());
  for (std::size_t i = 0; i < r.gif.frames.size() && i < r.shows.size(); ++i)
    EXPECT_EQ(r.gif.frames[i].rgb, rgb_of(screens[r.shows[i]], out)) << "frame " << i;
  return r;
}

TEST(FramePacker, FramesAreTheChangedColoursInTightRectanglesOverTransparency) {
  const Size size{6, 4};
  auto colors = greys();
  std::vector<ScreenColors> s;
  s.push_back(screen(size, std::vector<uint8_t>(24, 7), colors));
  auto p = s.back().pixels;
  p[1 * 6 + 1] = 9;
  p[3 * 6 + 4] = 9;
  s.push_back(screen(size, p, colors));  // two pixels: the rectangle between them
  colors[200] = 0xFF0000;
  s.push_back(screen(size, p, colors));  // a register no pixel shows: no frame
  colors[9] = 0x00FF00;
  s.push_back(screen(size, p, colors));  // a register two pixels show: those two
  colors[10] = colors[9];
  p[1 * 6 + 1] = 10;
  s.push_back(screen(size, p, colors));  // another register of the same colour: no frame
  p[0] = 10;
  s.push_back(screen(size, p, colors));  // one pixel, in the global table already

  const Recorded r = record(s, 0);
  struct Expected {
    Rect rect;
    std::size_t shows;
  } expected[] = {
      {{{0, 0}, {6, 4}}, 0}, {{{1, 1}, {4, 3}}, 1}, {{{1, 1}, {4, 3}}, 3}, {{{0, 0}, {1, 1}}, 5}};
  ASSERT_EQ(r.images.size(), std::size(expected));
  for (std::size_t i = 0; i < r.images.size(); ++i) {
    EXPECT_EQ(r.images[i].rect, expected[i].rect) << i;
    EXPECT_EQ(r.shows[i], expected[i].shows) << i;
    EXPECT_TRUE(r.images[i].local_table.empty()) << i;
    EXPECT_EQ(r.images[i].code_bits, 2) << "three colours and a transparent index, frame " << i;
  }
  // Between the two changed pixels everything is the transparent index.
  const GifImage& two = r.images[1];
  ASSERT_GE(two.transparent, 0);
  for (std::size_t i = 1; i + 1 < two.indices.size(); ++i)
    EXPECT_EQ(two.indices[i], two.transparent) << i;
  EXPECT_EQ(r.gif.frames[2].delay_cs, 4);
}

TEST(FramePacker, LocalTablesOnlyWhereTheGlobalTableCannotHoldTheColours) {
  // 16 x 16 pixels, each register once: 256 colours fill the global table.
  const Size size{16, 16};
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[std::size_t(i)] = uint8_t(i);
  auto colors = greys();
  std::vector<ScreenColors> s;
  s.push_back(screen(size, all, colors));
  for (auto& c : colors) c ^= 0x00FF00u;  // 256 new colours, none of them grey
  s.push_back(screen(size, all, colors));
  const auto back = greys();
  s.push_back(screen(size, all, back));  // the first colours again: the global table
  auto two = back;
  two[3] = 0x123456;
  two[250] = 0x654321;
  s.push_back(screen(size, all, two));  // two colours the table has no room for

  for (const bool fixed : {false, true}) {
    const Recorded r = record(s, 0, fixed);
    ASSERT_EQ(r.images.size(), 4u);
    EXPECT_TRUE(r.images[0].local_table.empty());
    EXPECT_EQ(r.images[1].local_table.size(), 768u) << "256 colours of its own";
    EXPECT_EQ(r.images[1].transparent, -1) << "no index left to be transparent";
    EXPECT_TRUE(r.images[2].local_table.empty());
    EXPECT_EQ(r.images[3].local_table.size(), 12u) << "two colours and the transparent index";
    EXPECT_EQ(r.images[3].transparent, 2);
    EXPECT_EQ(r.images[3].rect, (Rect{{3, 0}, {8, 16}}));
  }
}

TEST(FramePacker, StretchedFramesCoverTheChangedPixelsBlocks) {
  // 5 x 3 at twice its 4:3 size: 10 x 8, rows 0-2 from source row 0, 3-5 from 1, 6-7 from 2.
  const Size size{5, 3};
  const auto colors = greys();
  std::vector<ScreenColors> s;
  s.push_back(screen(size, std::vector<uint8_t>(15, 1), colors));
  auto p = s.back().pixels;
  p[1 * 5 + 2] = 4;
  s.push_back(screen(size, p, colors));
  p[2 * 5 + 4] = 5;
  s.push_back(screen(size, p, colors));
  const Recorded r = record(s, 2);
  ASSERT_EQ(r.images.size(), 3u);
  EXPECT_EQ(r.gif.width, 10);
  EXPECT_EQ(r.gif.height, 8);
  EXPECT_EQ(r.images[1].rect, (Rect{{4, 3}, {2, 3}}));
  EXPECT_EQ(r.images[2].rect, (Rect{{8, 6}, {2, 2}}));
}

}  // namespace

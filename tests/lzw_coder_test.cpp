#include "platform/recorder/lzw_coder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

int to_memory(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A one-frame GIF of `pixels` (width x height) with a first code width of `code_bits` + 1,
// its codes made by giflib's own coder, or by lzw_code() and written as raw sub-blocks.
Bytes gif_of(const Bytes& pixels, int width, int height, int code_bits, bool ours) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, to_memory, &error);
  if (!gif) return {};
  GifColorType colors[256] = {};
  ColorMapObject* map = GifMakeMapObject(256, colors);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  gif->SColorMap->BitsPerPixel = code_bits;
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  if (ours) {
    Bytes codes;
    platform::lzw_code(pixels.data(), pixels.size(), code_bits, codes);
    GifByteType block[256];
    for (std::size_t at = 0; at < codes.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
      block[0] = GifByteType(n);
      std::memcpy(block + 1, codes.data() + at, n);
      EGifPutCodeNext(gif, block);
    }
    EGifPutCodeNext(gif, nullptr);
  } else {
    Bytes rows = pixels;  // giflib masks the rows in place
    for (int y = 0; y < height; ++y) EGifPutLine(gif, rows.data() + y * width, width);
  }
  gif->SColorMap->BitsPerPixel = 8;
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

struct Picture {
  std::string name;
  int width, height, code_bits;
  // The pixel at i of the picture, from a generator seeded per picture.
  uint8_t (*pixel)(std::mt19937& rng, int i);
};

const Picture kPictures[] = {
    {"OnePixel", 1, 1, 8, [](std::mt19937&, int) -> uint8_t { return 200; }},
    // One index throughout: the repeats grow until the table is full and starts over.
    {"OneIndexFillsTheTable", 640, 480, 8, [](std::mt19937&, int) -> uint8_t { return 7; }},
    {"NoiseStartsTheTableOverOften", 300, 200, 8,
     [](std::mt19937& rng, int) { return uint8_t(rng()); }},
    // Mostly one index with others scattered, in pairs as a doubled picture has them.
    {"RunsBrokenByPairs", 640, 400, 8,
     [](std::mt19937& rng, int i) {
       static uint8_t last = 0;
       if (i % 2) return last;
       return last = uint8_t(rng() % 50 == 0 ? rng() % 200 : 255);
     }},
    {"RunsOfEveryLength", 97, 61, 4,
     [](std::mt19937& rng, int) {
       static int left = 0;
       static uint8_t index = 0;
       if (left-- <= 0) left = int(rng() % 40), index = uint8_t(rng() % 3);
       return index;
     }},
    {"TwoBitCodes", 33, 17, 2, [](std::mt19937& rng, int) { return uint8_t(rng() % 4); }},
    // Bits above the code width are dropped, as giflib drops them.
    {"IndicesPastTheCodeWidth", 50, 40, 3, [](std::mt19937& rng, int) { return uint8_t(rng()); }},
};

class LzwCoder : public testing::TestWithParam<Picture> {};

TEST_P(LzwCoder, CodesAsGiflibsOwnCoderByteForByte) {
  const Picture& p = GetParam();
  std::mt19937 rng(11);
  Bytes pixels(std::size_t(p.width) * std::size_t(p.height));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = p.pixel(rng, int(i));
  const Bytes theirs = gif_of(pixels, p.width, p.height, p.code_bits, false);
  ASSERT_FALSE(theirs.empty());
  EXPECT_EQ(gif_of(pixels, p.width, p.height, p.code_bits, true), theirs);
}

INSTANTIATE_TEST_SUITE_P(Pictures, LzwCoder, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<Picture>& info) {
                           return info.param.name;
                         });

}  // namespace

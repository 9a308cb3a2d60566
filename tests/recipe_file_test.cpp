// Recipes read back from the files that keep them: one rule for a text file, a PNG's text
// chunks and a GIF's comments, and reading that costs little whatever a file claims.

#include "platform/runtime/recipe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/recorder/gif_encoder.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/forked.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;
using platform::Recipe;

constexpr std::size_t kMiB = 1 << 20;

void put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

// A PNG chunk whose length field says `length` (the data's own length unless given).
std::string chunk(std::string_view type, std::string_view data, int64_t length = -1) {
  std::string out;
  put32(out, uint32_t(length < 0 ? int64_t(data.size()) : length));
  out += type;
  out += data;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
  put32(out, uint32_t(crc));
  return out;
}

std::string compressed(std::string_view text) {
  uLongf size = compressBound(uLong(text.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
           uLong(text.size()));
  out.resize(size);
  return out;
}

// A recipe as each kind of PNG text chunk holds it.
std::string text_chunk(std::string_view text) { return chunk("tEXt", "Recipe\0"s.append(text)); }
std::string itxt_chunk(std::string_view text) {
  return chunk("iTXt", "Recipe\0\0\0en\0Rezept\0"s.append(text));
}
std::string compressed_itxt_chunk(std::string_view text) {
  return chunk("iTXt", "Recipe\0\1\0\0\0"s + compressed(text));
}
std::string ztxt_chunk(std::string_view text) {
  return chunk("zTXt", "Recipe\0\0"s + compressed(text));
}

// The GIF's comment extension of `text`, in sub-blocks of up to 255 bytes.
std::string comment(std::string_view text) {
  std::string out = "\x21\xfe";
  for (std::size_t i = 0; i < text.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, text.size() - i);
    out += char(n);
    out += text.substr(i, n);
  }
  return out + '\0';
}
const std::string kLoop = "\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"s;
// One 1 x 1 frame of colour 0.
const std::string kFrame = "\x2c\0\0\0\0\1\0\1\0\0\x02\x02\x44\x01\0"s;

// A 1 x 1 GIF with a global table of two colours, `records` and the trailer.
std::string gif_with(const std::string& records) {
  return "GIF89a\1\0\1\0\x80\0\0"s + "\0\0\0\xff\xff\xff"s + records + ';';
}

class RecipeReader : public ::testing::Test {
 protected:
  // A 2 x 2 PNG with `before` ahead of its image data and `after` behind it.
  std::string png_with(const std::string& before, const std::string& after = {}) {
    platform::Picture picture;
    picture.width = picture.height = 2;
    picture.pixels = {1, 2, 3, 4};
    std::string error;
    EXPECT_TRUE(platform::write_png(temp.file("plain.png"), picture, error)) << error;
    std::string png = contents(temp.file("plain.png"));
    png.insert(png.find("IEND") - 4, after);
    png.insert(png.find("IDAT") - 4, before);
    return png;
  }
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(temp.file(name), std::ios::binary) << bytes;
    return temp.file(name);
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The reading of `path`: empty when it read, with the recipe's line in `line`; else why not.
  static std::string refusal(const std::string& path, std::string* line = nullptr) {
    Recipe r;
    std::string error;
    if (!platform::read_recipe_file(path, r, error)) return error.empty() ? "?" : error;
    if (line) *line = platform::recipe_text(r);
    return {};
  }

  land1_test::TempDir temp{"land1_recipe_file_"};
};

TEST_F(RecipeReader, OneRuleForTheTextFilePngChunksAndGifComment) {
  const std::string padded = "LAND1 1.0.0 clock=1" + std::string(kMiB - 19, ' ');
  const struct {
    std::string text, why;  // why: empty where it reads
  } cases[] = {
      {"LAND1 1.0.0 clock=1 stop=5", ""},
      {"\r\n LAND1 1.0.0\tclock=1 stop=5 \r\n", ""},
      {padded, ""},
      {"LAND1 1.0.0 clock=1\0stop=5"s, "a control byte inside it"},
      {"LAND1 1.0.0 clock=1\x1b[2Jstop=5"s, "a control byte inside it"},
      {"LAND1 1.0.0 clock=1\nstop=5", "more than one line"},
      {"LAND1 1.0.0 clock=1\rstop=5", "more than one line"},
      {"LAND1 1.0.0 clock=1\nLAND1 1.0.0 clock=2\n", "more than one line"},
      {"LAND1 x clock=1", "version"},
      {"LAND1 1..0 clock=1", "version"},
      {"LAND1 1.0. clock=1", "version"},
      {padded + " ", "too long for a recipe"},
  };
  for (const auto& c : cases) {
    const std::string shown = c.text.substr(0, 40);
    const std::string files[] = {
        file("recipe.txt", c.text),
        file("text.png", png_with(text_chunk(c.text))),
        file("itxt.png", png_with(itxt_chunk(c.text))),
        file("zitxt.png", png_with(compressed_itxt_chunk(c.text))),
        file("ztxt.png", png_with(ztxt_chunk(c.text))),
        file("after.png", png_with({}, text_chunk(c.text))),
        file("a.gif", gif_with(kLoop + kFrame + comment(c.text))),
    };
    for (const std::string& path : files) {
      std::string line;
      const std::string why = refusal(path, &line);
      if (c.why.empty()) {
        EXPECT_EQ(why, "") << path << ": " << shown;
        EXPECT_EQ(line.substr(0, 19), "LAND1 1.0.0 clock=1") << path << ": " << shown;
      } else {
        EXPECT_NE(why.find(c.why), std::string::npos) << path << ": " << shown << ": " << why;
      }
    }
  }
}

TEST_F(RecipeReader, MoreThanOneRecipeIsRefusedWhereverTheyStand) {
  const std::string a = "LAND1 1.0.0 clock=1", b = "LAND1 1.0.0 clock=2";
  const std::pair<std::string, std::string> cases[] = {
      {file("two.png", png_with(text_chunk(a) + text_chunk(b))), "a PNG with more than one recipe"},
      {file("same.png", png_with(text_chunk(a) + text_chunk(a))),
       "a PNG with more than one recipe"},
      {file("split.png", png_with(text_chunk(a), text_chunk(b))),
       "a PNG with more than one recipe"},
      {file("kinds.png", png_with(itxt_chunk(a) + ztxt_chunk(b))),
       "a PNG with more than one recipe"},
      {file("two.gif", gif_with(comment(a) + kLoop + kFrame + comment(b))),
       "a GIF with more than one recipe"},
      {file("none.gif", gif_with(kLoop + kFrame)), "a GIF without a recipe"},
      {file("none.png", png_with(chunk("tEXt", "Comment\0"s + a))), "a PNG without a recipe"},
  };
  for (const auto& [path, why] : cases) EXPECT_EQ(refusal(path), why) << path;
  // Text chunks of other names are no recipes.
  std::string line;
  EXPECT_EQ(
      refusal(file("other.png", png_with(chunk("tEXt", "Comment\0"s + b) + text_chunk(a))), &line),
      "");
  EXPECT_EQ(line, a);
}

TEST_F(RecipeReader, EachGifExtensionKeepsItsOwnBlocks) {
  const std::string recipe = "LAND1 1.0.0 clock=1 answers=5,10,5,5 keys=40501:esc";
  const std::string files[] = {
      // The comment first, before the loop extension and a frame's control extension.
      file("first.gif", gif_with(comment(recipe) + kLoop + "\x21\xf9\x04\0\x05\0\0\0"s + kFrame)),
      // A comment of many blocks, then an application extension of many blocks.
      file("long.gif", gif_with(comment(recipe + std::string(600, ' ')) +
                                "\x21\xff\x0bXMP DataXMP\x03"
                                "abc\x02xy\0"s +
                                kFrame)),
      // A frame's data of several blocks between the loop and the comment.
      file("blocks.gif",
           gif_with(kLoop + "\x2c\0\0\0\0\1\0\1\0\0\x02\x01\x44\x01\x01\0"s + comment(recipe))),
  };
  for (const std::string& path : files) {
    std::string line;
    EXPECT_EQ(refusal(path, &line), "") << path;
    EXPECT_EQ(line, recipe) << path;
  }
  EXPECT_EQ(refusal(file("cut.gif", gif_with(kLoop + kFrame + comment(recipe)).substr(0, 60))),
            "not a readable GIF");
  EXPECT_EQ(refusal(file("end.gif", gif_with(kLoop + kFrame + comment(recipe)).substr(0, 78))),
            "not a readable GIF")
      << "no trailer";
}

// The reading of `path` in a child process: its refusal (written to `out`) and the most
// memory it took beyond what the child had, in KiB (-1: it did not end in 10 s).
long peak_of_reading(const std::string& path, const std::string& out) {
  land1_test::Forked child([&] {
    land1_test::reset_peak_memory();
    const long before = land1_test::peak_memory_kib();
    Recipe r;
    std::string error;
    platform::read_recipe_file(path, r, error);
    const long grown = land1_test::peak_memory_kib() - before;
    std::ofstream(out) << error;
    return int(std::min(grown / 1024, 250L));  // MiB
  });
  const int mib = child.wait(std::chrono::seconds(10));
  return mib == 137 ? -1 : mib * 1024L;
}

TEST_F(RecipeReader, LengthsThatLieCostNoMemory) {
  const std::string recipe = "LAND1 1.0.0 clock=1";
  const std::pair<std::string, std::string> cases[] = {
      // A chunk that says it holds 2 GiB, in a file of 10 KB.
      {file("huge.png",
            png_with(chunk("tEXt", "Recipe\0"s + recipe + std::string(10000, ' '), 0x7ffffff0))),
       "not a readable PNG"},
      {file("long.png", png_with(chunk("tEXt", "Recipe\0"s + recipe + std::string(3 * kMiB, ' ')))),
       "not a readable PNG"},
      // 64 MiB of text in a few kilobytes.
      {file("bomb.png", png_with(ztxt_chunk(recipe + std::string(64 * kMiB, ' ')))),
       "too long for a recipe"},
      {file("bomb.gif", gif_with(kLoop + kFrame + comment(recipe + std::string(20 * kMiB, ' ')))),
       "too long for a recipe"},
  };
  for (const auto& [path, why] : cases) {
    const long grown = peak_of_reading(path, temp.file("why"));
    EXPECT_GE(grown, 0) << path << " did not end";
    EXPECT_LT(grown, 8 * 1024) << path;
    EXPECT_EQ(contents(temp.file("why")).rfind(why, 0), 0u) << contents(temp.file("why"));
  }
}

TEST_F(RecipeReader, LongAnimationReadsFrameByFrameInLittleMemory) {
  // 600 frames of 320 x 200, each of its own colour: 38 MB of pixels in a small file.
  std::FILE* f = std::fopen(temp.file("long.gif").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  platform::GifEncoder gif;
  platform::GifPalette palette{};
  std::string error;
  ASSERT_TRUE(gif.open(f, {320, 200}, 0, palette, error)) << error;
  platform::GifImage frame;
  frame.rect = {{0, 0}, {320, 200}};
  for (int i = 0; i < 600; ++i) {
    frame.indices.assign(320 * 200, uint8_t(i));
    frame.delay_cs = 2;
    ASSERT_TRUE(gif.add_frame(frame, error)) << error;
  }
  ASSERT_TRUE(gif.add_comment("LAND1 1.0.0 clock=7", error)) << error;
  ASSERT_TRUE(gif.finish(palette, error)) << error;
  std::fclose(f);
  const long grown = peak_of_reading(temp.file("long.gif"), temp.file("why"));
  EXPECT_GE(grown, 0);
  EXPECT_LT(grown, 4 * 1024) << "KiB";
  std::string line;
  EXPECT_EQ(refusal(temp.file("long.gif"), &line), "");
  EXPECT_EQ(line, "LAND1 1.0.0 clock=7");
}

TEST_F(RecipeReader, OnlyRegularFilesAreReadAndNothingWaits) {
  ASSERT_EQ(::mkfifo(temp.file("fifo").c_str(), 0600), 0);
  ::mkdir(temp.file("folder").c_str(), 0700);
  const std::string paths[] = {temp.file("fifo"), temp.file("folder"), "/dev/null", "/dev/zero"};
  for (const std::string& path : paths) {
    for (const bool writer : {false, true}) {
      // A pipe with a writer that never writes, and one with none.
      if (writer && path != temp.file("fifo")) continue;
      land1_test::Forked child([&] {
        if (writer && ::open(path.c_str(), O_RDWR | O_NONBLOCK) < 0) return 3;
        std::ofstream(temp.file("why")) << refusal(path);
        return 0;
      });
      EXPECT_EQ(child.wait(std::chrono::seconds(5)), 0) << path << ": hung";
      EXPECT_EQ(contents(temp.file("why")), "not a regular file") << path;
    }
  }
  EXPECT_EQ(refusal(temp.file("missing")).rfind("cannot read it: ", 0), 0u);
}

}  // namespace

#include "platform/screenshot/png_texts.h"

#ifndef LAND1_NO_PNG_READING
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#endif

namespace platform {

#ifdef LAND1_NO_PNG_READING
bool read_png_texts(std::FILE*, const std::string&, std::size_t, std::vector<std::string>&,
                    std::string& error) {
  error = "this build reads no PNG files";
  return false;
}
#else
namespace {

// What a text chunk may hold besides its text: a keyword, an iTXt's language tag and
// translated keyword.
constexpr std::size_t kChunkOverhead = 4096;
// The widest and highest image read: a row of it is what reading costs.
constexpr png_uint_32 kLargestSide = 1 << 16;
// libpng's reason, kept to a readable length.
constexpr std::size_t kLongestReason = 100;

struct Reading {
  const std::string& keyword;
  std::size_t longest;
  std::vector<std::string>& texts;
  std::string reason;  // libpng's, when it gave up
};

// The zlib stream `data` inflated into `out`, up to `limit` bytes; false when it is damaged
// or cut short before that.
bool inflated(std::string_view data, std::size_t limit, std::string& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());  // a chunk's length, far below 4 GiB
  unsigned char buffer[16384];
  bool whole = false;
  while (out.size() < limit) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    const int status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(reinterpret_cast<const char*>(buffer),
               std::min(sizeof buffer - z.avail_out, limit - out.size()));
    if (status == Z_STREAM_END) {
      whole = true;
      break;
    }
  }
  inflateEnd(&z);
  return whole || out.size() >= limit;
}

// libpng hands every text chunk here as it stands in the file (1: taken; 0: not a text chunk;
// -1: a damaged one, which ends the reading).
int text_chunk(png_structp png, png_unknown_chunkp chunk) {
  Reading& r = *static_cast<Reading*>(png_get_user_chunk_ptr(png));
  const std::string_view type(reinterpret_cast<const char*>(chunk->name), 4);
  if (type != "tEXt" && type != "zTXt" && type != "iTXt") return 0;
  std::string_view data;
  if (chunk->data && chunk->size > 0)
    data = std::string_view(reinterpret_cast<const char*>(chunk->data), chunk->size);
  const std::size_t keyword_end = data.find('\0');
  if (keyword_end == std::string_view::npos || keyword_end == 0 || keyword_end > 79) return -1;
  const bool wanted = data.substr(0, keyword_end) == r.keyword;
  data.remove_prefix(keyword_end + 1);
  bool compressed = false;
  if (type == "zTXt") {
    if (data.empty() || data[0] != 0) return -1;  // method 0, zlib, is the only one
    data.remove_prefix(1);
    compressed = true;
  } else if (type == "iTXt") {
    if (data.size() < 2 || uint8_t(data[0]) > 1 || data[1] != 0) return -1;
    compressed = data[0] == 1;
    data.remove_prefix(2);
    for (int field = 0; field < 2; ++field) {  // the language tag, the translated keyword
      const std::size_t end = data.find('\0');
      if (end == std::string_view::npos) return -1;
      data.remove_prefix(end + 1);
    }
  }
  if (!wanted) return 1;
  std::string& text = r.texts.emplace_back();
  if (!compressed)
    text.assign(data.substr(0, r.longest + 1));
  else if (!inflated(data, r.longest + 1, text))
    return -1;
  return 1;
}

struct ReadStruct {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }
};

}  // namespace

bool read_png_texts(std::FILE* file, const std::string& keyword, std::size_t longest,
                    std::vector<std::string>& texts, std::string& error) {
  texts.clear();
  Reading reading{keyword, longest, texts, {}};
  ReadStruct s;
  // libpng's own messages would come before ours: its reason is kept, its warnings dropped.
  s.png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, &reading,
      [](png_structp p, png_const_charp message) {
        static_cast<Reading*>(png_get_error_ptr(p))->reason.assign(message ? message : "");
        png_longjmp(p, 1);
      },
      [](png_structp, png_const_charp) {});
  s.info = s.png ? png_create_info_struct(s.png) : nullptr;
  if (!s.info) return error = "out of memory", false;
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(s.png))) {
    error = "not a readable PNG";
    std::string why = reading.reason.substr(0, kLongestReason);
    for (char& c : why)
      if (uint8_t(c) < 0x20 || uint8_t(c) >= 0x7F) c = '?';
    if (!why.empty()) error += " (" + why + ")";
    texts.clear();
    return false;
  }
  // Damage is an error, not a chunk left out: a bad checksum, and what libpng would pass over
  // with a warning, such as a chunk longer than it may allocate.
  png_set_crc_action(s.png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_set_benign_errors(s.png, 0);
  png_set_chunk_malloc_max(s.png, longest + kChunkOverhead);
  png_set_user_limits(s.png, kLargestSide, kLargestSide);
  static constexpr png_byte kTextChunks[] = "tEXt\0zTXt\0iTXt";
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_ALWAYS, kTextChunks, 3);
  png_set_read_user_chunk_fn(s.png, &reading, text_chunk);
  png_init_io(s.png, file);
  png_read_info(s.png, s.info);
  // Chunks after the image data are read only after it: a row at a time into one buffer.
  const int passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  row.resize(png_get_rowbytes(s.png, s.info));
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(s.png, row.data(), nullptr);
  png_read_end(s.png, s.info);
  return true;
}

#endif

}  // namespace platform

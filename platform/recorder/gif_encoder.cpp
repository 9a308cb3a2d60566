#include "platform/recorder/gif_encoder.h"

#include <gif_lib.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/recorder/lzw_coder.h"

namespace platform {

namespace {

constexpr long kGlobalTableAt = 13;  // the signature (6 bytes) and the screen descriptor (7)

struct Sink {
  std::FILE* out;
  bool* failed;
};

int write_out(GifFileType* gif, const GifByteType* data, int length) {
  auto* sink = static_cast<Sink*>(gif->UserData);
  if (length <= 0) return 0;
  if (!sink->out) return length;  // an abandoned animation writes nothing more
  const std::size_t n = std::fwrite(data, 1, std::size_t(length), sink->out);
  if (n != std::size_t(length)) *sink->failed = true;
  return int(n);
}

std::string reason(int code) {
  const char* s = GifErrorString(code);
  return s ? s : "giflib could not write the image";
}

// giflib's colour map object of `table` (3 bytes an entry), freed with GifFreeMapObject.
ColorMapObject* color_map(const uint8_t* table, std::size_t entries) {
  GifColorType colors[256];
  for (std::size_t i = 0; i < entries; ++i)
    colors[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
  return GifMakeMapObject(int(entries), colors);
}

bool power_of_two_table(std::size_t bytes) {
  const std::size_t n = bytes / 3;
  return bytes % 3 == 0 && n >= 2 && n <= 256 && (n & (n - 1)) == 0;
}

}  // namespace

GifEncoder::~GifEncoder() { abandon(); }

void GifEncoder::abandon() {
  if (!gif_) return;
  auto* sink = static_cast<Sink*>(gif_->UserData);
  sink->out = nullptr;
  int ignored = 0;
  EGifCloseFile(gif_, &ignored);
  gif_ = nullptr;
  delete sink;
}

bool GifEncoder::fail(std::string& error) {
  if (write_failed_ || (out_ && std::ferror(out_)))
    error = std::strerror(errno ? errno : EIO);
  else
    error = reason(gif_ ? gif_->Error : 0);
  return false;
}

bool GifEncoder::open(std::FILE* out, Size screen, uint8_t aspect_byte, const GifPalette& global,
                      std::string& error) {
  abandon();
  out_ = out;
  write_failed_ = false;
  if (!out) return error = "no file to write to", false;
  if (screen.width <= 0 || screen.height <= 0 || screen.width > 0xFFFF || screen.height > 0xFFFF)
    return error = "a GIF cannot be that size", false;
  header_at_ = ::ftello(out);
  int code = 0;
  auto* sink = new Sink{out, &write_failed_};
  gif_ = EGifOpen(sink, write_out, &code);
  if (!gif_) {
    delete sink;
    return error = reason(code), false;
  }
  EGifSetGifVersion(gif_, true);
  gif_->AspectByte = aspect_byte;
  ColorMapObject* map = color_map(global.data(), 256);
  const int put = map ? EGifPutScreenDesc(gif_, screen.width, screen.height, 8, 0, map) : GIF_ERROR;
  GifFreeMapObject(map);
  if (put == GIF_ERROR || write_failed_) return fail(error);
  // Loop for ever: the application extension every viewer knows, count 0.
  static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kName, kName) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR || write_failed_)
    return fail(error);
  return true;
}

bool GifEncoder::add_frame(const GifImage& image, std::string& error) {
  if (!gif_) return error = "no animation open", false;
  const Rect& r = image.rect;
  const std::size_t width = std::size_t(std::max(r.size.width, 0));
  const std::size_t height = std::size_t(std::max(r.size.height, 0));
  if (width == 0 || height == 0 || r.left() < 0 || r.top() < 0 ||
      r.left() + r.size.width > gif_->SWidth || r.top() + r.size.height > gif_->SHeight ||
      image.indices.size() != width * height || image.code_bits < 2 || image.code_bits > 8 ||
      image.transparent >= (1 << image.code_bits) ||
      (!image.local_table.empty() && (!power_of_two_table(image.local_table.size()) ||
                                      image.local_table.size() / 3 > (1u << image.code_bits))))
    return error = "a frame outside the GIF's rules", false;
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;  // each frame draws over the picture so far
  gcb.UserInputFlag = false;
  gcb.DelayTime = image.delay_cs;
  gcb.TransparentColor = image.transparent < 0 ? NO_TRANSPARENT_COLOR : image.transparent;
  GifByteType gce[4];
  const std::size_t n = EGifGCBToExtension(&gcb, gce);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(n), gce) == GIF_ERROR) return fail(error);
  ColorMapObject* local = image.local_table.empty()
                              ? nullptr
                              : color_map(image.local_table.data(), image.local_table.size() / 3);
  // giflib takes the code width from the frame's table; a frame that uses only the first
  // entries of the global table is coded narrower, as GIF allows.
  // giflib drops the previous frame's table without freeing it when a frame has none.
  if (!local && gif_->Image.ColorMap) {
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  const int global_bits = gif_->SColorMap->BitsPerPixel;
  if (!local) gif_->SColorMap->BitsPerPixel = image.code_bits;
  // The code width giflib writes into the frame: its table's, at least 2.
  const int code_bits = std::max(2, local ? local->BitsPerPixel : image.code_bits);
  const int put =
      EGifPutImageDesc(gif_, r.left(), r.top(), r.size.width, r.size.height, false, local);
  gif_->SColorMap->BitsPerPixel = global_bits;
  GifFreeMapObject(local);
  if (put == GIF_ERROR) return fail(error);
  // The frame's codes made here (giflib's own coder spends most of a recording's time in its
  // table), then written as GIF's sub-blocks of up to 255 bytes and the empty one that ends
  // them.
  codes_.clear();
  lzw_code(image.indices.data(), image.indices.size(), code_bits, codes_);
  GifByteType block[256];
  for (std::size_t at = 0; at < codes_.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, codes_.size() - at);
    block[0] = GifByteType(n);
    std::memcpy(block + 1, codes_.data() + at, n);
    if (EGifPutCodeNext(gif_, block) == GIF_ERROR) return fail(error);
  }
  if (EGifPutCodeNext(gif_, nullptr) == GIF_ERROR || write_failed_) return fail(error);
  return true;
}

bool GifEncoder::add_comment(std::string_view text, std::string& error) {
  if (!gif_) return error = "no animation open", false;
  if (EGifPutExtensionLeader(gif_, COMMENT_EXT_FUNC_CODE) == GIF_ERROR) return fail(error);
  for (std::size_t at = 0; at < text.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, text.size() - at);
    if (EGifPutExtensionBlock(gif_, int(n), text.data() + at) == GIF_ERROR) return fail(error);
  }
  if (EGifPutExtensionTrailer(gif_) == GIF_ERROR || write_failed_) return fail(error);
  return true;
}

bool GifEncoder::finish(const GifPalette& global, std::string& error) {
  if (!gif_) return error = "no animation open", false;
  int code = 0;
  auto* sink = static_cast<Sink*>(gif_->UserData);
  const int r = EGifCloseFile(gif_, &code);
  gif_ = nullptr;
  delete sink;
  if (r == GIF_ERROR) return write_failed_ ? fail(error) : (error = reason(code), false);
  if (write_failed_ || std::fflush(out_) != 0) return fail(error);
  if (seekable()) {
    const long long end = ::ftello(out_);
    if (end < 0 || ::fseeko(out_, off_t(header_at_ + kGlobalTableAt), SEEK_SET) != 0 ||
        std::fwrite(global.data(), 1, global.size(), out_) != global.size() ||
        ::fseeko(out_, off_t(end), SEEK_SET) != 0 || std::fflush(out_) != 0)
      return write_failed_ = true, fail(error);
  }
  return true;
}

uint8_t gif_aspect_byte(Size mode) {
  // Pixel width / height on a 4:3 tube; the field holds 64 * ratio - 15, rounded.
  if (mode.width <= 0 || mode.height <= 0) return 0;
  const double ratio = (4.0 * mode.height) / (3.0 * mode.width);
  if (ratio == 1.0) return 0;
  return uint8_t(std::clamp(std::lround(ratio * 64.0 - 15.0), 1L, 255L));
}

}  // namespace platform

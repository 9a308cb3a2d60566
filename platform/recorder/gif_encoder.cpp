#include "platform/recorder/gif_encoder.h"

#ifndef LAND1_NO_GIF
#include <gif_lib.h>
#endif

#include <algorithm>
#include <cmath>

namespace platform {

#ifdef LAND1_NO_GIF
// A build without giflib (the web page): a recording cannot start.
GifEncoder::~GifEncoder() = default;
void GifEncoder::close() { gif_ = nullptr; }
bool GifEncoder::open(Size, uint8_t, const GifPalette& palette, std::string& error) {
  global_ = palette;
  error = "this build writes no GIF files";
  return false;
}
bool GifEncoder::add_frame(const Rect&, const uint8_t*, const GifPalette&, uint16_t,
                           std::string& error) {
  error = "this build writes no GIF files";
  return false;
}
bool GifEncoder::add_comment(std::string_view, std::string& error) {
  error = "this build writes no GIF files";
  return false;
}
bool GifEncoder::finish(std::string& error) {
  error = "this build writes no GIF files";
  return false;
}
#else
namespace {

int append(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

std::string reason(int code) {
  const char* s = GifErrorString(code);
  return s ? s : "giflib could not write the image";
}

// giflib's colour map object of `palette`, freed with GifFreeMapObject.
ColorMapObject* color_map(const GifPalette& palette) {
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i)
    colors[i] = {palette[std::size_t(3 * i)], palette[std::size_t(3 * i + 1)],
                 palette[std::size_t(3 * i + 2)]};
  return GifMakeMapObject(256, colors);
}

}  // namespace

GifEncoder::~GifEncoder() { close(); }

void GifEncoder::close() {
  if (!gif_) return;
  int ignored = 0;
  EGifCloseFile(gif_, &ignored);
  gif_ = nullptr;
}

bool GifEncoder::open(Size screen, uint8_t aspect_byte, const GifPalette& palette,
                      std::string& error) {
  close();
  bytes_.clear();
  global_ = palette;
  int code = 0;
  gif_ = EGifOpen(&bytes_, append, &code);
  if (!gif_) return error = reason(code), false;
  EGifSetGifVersion(gif_, true);
  gif_->AspectByte = aspect_byte;
  ColorMapObject* map = color_map(palette);
  const int put = map ? EGifPutScreenDesc(gif_, screen.width, screen.height, 8, 0, map) : GIF_ERROR;
  GifFreeMapObject(map);
  if (put == GIF_ERROR) return error = reason(gif_->Error), false;
  // Loop for ever: the application extension every viewer knows, count 0.
  static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kName, kName) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR)
    return error = reason(gif_->Error), false;
  return true;
}

bool GifEncoder::add_frame(const Rect& rect, const uint8_t* pixels, const GifPalette& palette,
                           uint16_t delay_cs, std::string& error) {
  if (!gif_) return error = "no animation open", false;
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;  // each frame draws over the picture so far
  gcb.UserInputFlag = false;
  gcb.DelayTime = delay_cs;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType gce[4];
  const std::size_t n = EGifGCBToExtension(&gcb, gce);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(n), gce) == GIF_ERROR)
    return error = reason(gif_->Error), false;
  ColorMapObject* local = palette == global_ ? nullptr : color_map(palette);
  // giflib drops the previous frame's own table unfreed when a frame comes without one.
  if (!local && gif_->Image.ColorMap) {
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  const int put = EGifPutImageDesc(gif_, rect.left(), rect.top(), rect.size.width, rect.size.height,
                                   false, local);
  GifFreeMapObject(local);
  if (put == GIF_ERROR) return error = reason(gif_->Error), false;
  for (int y = 0; y < rect.size.height; ++y) {
    // giflib takes the row as writable but only reads it.
    auto* row = const_cast<GifPixelType*>(pixels + std::size_t(y) * std::size_t(rect.size.width));
    if (EGifPutLine(gif_, row, rect.size.width) == GIF_ERROR)
      return error = reason(gif_->Error), false;
  }
  return true;
}

bool GifEncoder::add_comment(std::string_view text, std::string& error) {
  if (!gif_) return error = "no animation open", false;
  if (EGifPutExtensionLeader(gif_, COMMENT_EXT_FUNC_CODE) == GIF_ERROR)
    return error = reason(gif_->Error), false;
  // Sub-blocks of at most 255 bytes.
  for (std::size_t at = 0; at < text.size(); at += 255) {
    const std::string_view part = text.substr(at, 255);
    if (EGifPutExtensionBlock(gif_, int(part.size()), part.data()) == GIF_ERROR)
      return error = reason(gif_->Error), false;
  }
  if (EGifPutExtensionTrailer(gif_) == GIF_ERROR) return error = reason(gif_->Error), false;
  return true;
}

bool GifEncoder::finish(std::string& error) {
  if (!gif_) return error = "no animation open", false;
  int code = 0;
  const int r = EGifCloseFile(gif_, &code);
  gif_ = nullptr;
  if (r == GIF_ERROR) return error = reason(code), false;
  return true;
}

#endif

uint8_t gif_aspect_byte(Size mode) {
  // Pixel width / height on a 4:3 tube; the field holds 64 * ratio - 15, rounded.
  if (mode.width <= 0 || mode.height <= 0) return 0;
  const double ratio = (4.0 * mode.height) / (3.0 * mode.width);
  if (ratio == 1.0) return 0;
  return uint8_t(std::clamp(std::lround(ratio * 64.0 - 15.0), 1L, 255L));
}

}  // namespace platform

#include "tests/support/gif_reader.h"

#include <gif_lib.h>

#include <cstring>

namespace land1_test {

bool read_gif(const std::string& path, GifAnimation& out, std::string& error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) {
    error = GifErrorString(code);
    return false;
  }
  if (DGifSlurp(gif) == GIF_ERROR) {
    error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return false;
  }
  out = {};
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  out.aspect_byte = gif->AspectByte;
  std::vector<uint8_t> canvas(std::size_t(out.width) * std::size_t(out.height) * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
        out.loops = true;
    }
    GifFrame f;
    f.left = image.ImageDesc.Left;
    f.top = image.ImageDesc.Top;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    f.local_palette = image.ImageDesc.ColorMap != nullptr;
    GraphicsControlBlock gcb{};
    if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) f.delay_cs = gcb.DelayTime;
    const ColorMapObject* map = f.local_palette ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const int index = image.RasterBits[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
        const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{};
        uint8_t* p =
            canvas.data() +
            (std::size_t(f.top + y) * std::size_t(out.width) + std::size_t(f.left + x)) * 3;
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
      }
    f.rgb = canvas;
    out.frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &code);
  return true;
}

}  // namespace land1_test

#include "platform/recorder/gif_comments.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

int read_in(GifFileType* gif, GifByteType* data, int length) {
  if (length <= 0) return 0;
  return int(std::fread(data, 1, std::size_t(length), static_cast<std::FILE*>(gif->UserData)));
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};

// giflib keeps a description of every frame it has read; a reader that keeps none drops them
// frame by frame.
void forget_frames(GifFileType* gif) {
  GifFreeSavedImages(gif);
  gif->SavedImages = nullptr;
  gif->ImageCount = 0;
}

// Skips the rest of an extension (its sub-blocks), or keeps them in `text` up to `longest` + 1
// bytes when `text` is given.
bool extension_rest(GifFileType* gif, GifByteType* block, std::string* text, std::size_t longest) {
  while (block) {
    if (text && text->size() <= longest)
      text->append(reinterpret_cast<const char*>(block + 1),
                   std::min(std::size_t(block[0]), longest + 1 - text->size()));
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

bool records(GifFileType* gif, std::size_t longest, std::vector<std::string>& comments) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE: {
        if (DGifGetImageDesc(gif) != GIF_OK) return false;
        forget_frames(gif);
        int code_size = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(gif, &code_size, &block) != GIF_OK) return false;
        while (block)
          if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
        break;
      }
      case EXTENSION_RECORD_TYPE: {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
        std::string* text = nullptr;
        if (code == COMMENT_EXT_FUNC_CODE) text = &comments.emplace_back();
        if (!extension_rest(gif, block, text, longest)) return false;
        break;
      }
      case TERMINATE_RECORD_TYPE:
        return true;
      default:
        return false;
    }
  }
}

}  // namespace

bool read_gif_comments(std::FILE* file, std::size_t longest, std::vector<std::string>& comments,
                       std::string& error) {
  comments.clear();
  int code = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(file, read_in, &code));
  if (!gif || !records(gif.get(), longest, comments)) return error = "not a readable GIF", false;
  return true;
}

}  // namespace platform

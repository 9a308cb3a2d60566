#include "platform/runtime/recipe_file.h"

#ifndef __EMSCRIPTEN__
#include <gif_lib.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/screenshot/screenshot.h"

namespace platform {
namespace {

// A recipe's line is short; a file much longer than any is not one.
constexpr std::size_t kLongestRecipeFile = 1 << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file's first bytes and whether the whole of it fitted in `limit`.
bool read_start(const std::string& path, std::string& bytes, bool& whole, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return error = std::string("cannot read it: ") + std::strerror(errno), false;
  bytes.resize(kLongestRecipeFile + 1);
  const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f.get());
  if (std::ferror(f.get())) return error = std::strerror(errno ? errno : EIO), false;
  bytes.resize(n);
  whole = n <= kLongestRecipeFile;
  return true;
}

#ifndef __EMSCRIPTEN__
// The last comment extension's text.
bool gif_comment(const std::string& path, std::optional<std::string>& comment, std::string& error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) return error = "not a readable GIF", false;
  const bool read = DGifSlurp(gif) == GIF_OK;
  comment.reset();
  const auto scan = [&](const ExtensionBlock* blocks, int count) {
    for (int i = 0; i < count; ++i) {
      if (blocks[i].Function == COMMENT_EXT_FUNC_CODE)
        comment.emplace(reinterpret_cast<const char*>(blocks[i].Bytes),
                        std::size_t(blocks[i].ByteCount));
      else if (blocks[i].Function == CONTINUE_EXT_FUNC_CODE && comment)
        comment->append(reinterpret_cast<const char*>(blocks[i].Bytes),
                        std::size_t(blocks[i].ByteCount));
    }
  };
  if (read) {
    for (int i = 0; i < gif->ImageCount; ++i)
      scan(gif->SavedImages[i].ExtensionBlocks, gif->SavedImages[i].ExtensionBlockCount);
    scan(gif->ExtensionBlocks, gif->ExtensionBlockCount);
  }
  DGifCloseFile(gif, &code);
  if (!read) return error = "not a readable GIF", false;
  return true;
}
#endif

}  // namespace

bool read_recipe_file(const std::string& path, Recipe& recipe, std::string& error) {
  std::string bytes;
  bool whole = false;
  if (!read_start(path, bytes, whole, error)) return false;
  std::optional<std::string> text;
  if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    if (!read_png_text(path, kRecipeKeyword, text, error)) return false;
    if (!text) return error = "a PNG without a recipe", false;
  } else if (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0) {
#ifdef __EMSCRIPTEN__
    return error = "this build reads no GIF files", false;
#else
    if (!gif_comment(path, text, error)) return false;
    if (!text) return error = "a GIF without a recipe", false;
#endif
  } else {
    if (!whole) return error = "too long for a recipe", false;
    text = std::move(bytes);
  }
  std::string why;
  if (!parse_recipe(*text, recipe, why)) return error = "a damaged recipe: " + why, false;
  return true;
}

}  // namespace platform

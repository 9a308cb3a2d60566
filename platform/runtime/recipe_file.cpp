#include "platform/runtime/recipe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#ifndef __EMSCRIPTEN__
#include "platform/recorder/gif_comments.h"
#endif
#include "platform/screenshot/png_texts.h"

namespace platform {
namespace {

// A recipe's line is short; a text much longer than any is not one, in whatever file.
constexpr std::size_t kLongestRecipe = 1 << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The file at `path` open for reading, when it is a regular file. Opened without waiting, so
// that a pipe nobody writes to cannot hang the replay; a device is not even opened (opening
// some does something), and the check after opening is the one that counts.
File open_regular(const std::string& path, std::string& error) {
  struct stat s {};
  if (::stat(path.c_str(), &s) == 0 && !S_ISREG(s.st_mode))
    return error = "not a regular file", nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return error = std::string("cannot read it: ") + std::strerror(errno), nullptr;
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    return error = "not a regular file", nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  File f(::fdopen(fd, "rb"));
  if (!f) {
    error = std::string("cannot read it: ") + std::strerror(errno);
    ::close(fd);
  }
  return f;
}

// Up to `limit` bytes from `file`.
bool read_bytes(std::FILE* file, std::size_t limit, std::string& bytes, std::string& error) {
  bytes.resize(limit);
  const std::size_t n = std::fread(bytes.data(), 1, limit, file);
  if (std::ferror(file)) return error = std::string("cannot read it: ") + std::strerror(EIO), false;
  bytes.resize(n);
  return true;
}

// The recipes the file holds: a PNG's text chunks named Recipe, a GIF's comments, or the
// whole of any other file. Each is cut at kLongestRecipe + 1 bytes.
bool recipes_in(std::FILE* file, std::vector<std::string>& found, const char*& kind,
                std::string& error) {
  std::string start;
  if (!read_bytes(file, 8, start, error)) return false;
  std::rewind(file);
  if (start.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    kind = "a PNG";
    return read_png_texts(file, kRecipeKeyword, kLongestRecipe, found, error);
  }
  if (start.compare(0, 6, "GIF87a") == 0 || start.compare(0, 6, "GIF89a") == 0) {
    kind = "a GIF";
#ifdef __EMSCRIPTEN__
    return error = "this build reads no GIF files", false;
#else
    return read_gif_comments(file, kLongestRecipe, found, error);
#endif
  }
  kind = "a file";
  return read_bytes(file, kLongestRecipe + 1, found.emplace_back(), error);
}

}  // namespace

bool read_recipe_file(const std::string& path, Recipe& recipe, std::string& error) {
  const File file = open_regular(path, error);
  if (!file) return false;
  std::vector<std::string> found;
  const char* kind = "a file";
  if (!recipes_in(file.get(), found, kind, error)) return false;
  // One rule for every kind of file.
  if (found.empty()) return error = std::string(kind) + " without a recipe", false;
  if (found.size() > 1) return error = std::string(kind) + " with more than one recipe", false;
  if (found[0].size() > kLongestRecipe) return error = "too long for a recipe", false;
  std::string why;
  if (!parse_recipe(found[0], recipe, why)) return error = "a damaged recipe: " + why, false;
  return true;
}

}  // namespace platform

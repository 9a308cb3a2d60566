// The program's side of the captures' module: each function that lies in the module, called
// through its table, the module opened the first time one is called. When it cannot be
// opened, each says so as its error (one line: what is missing and what to install).

#include <atomic>

#include "platform/capture_module/capture_module.h"
#include "platform/recorder/gif_comments.h"
#include "platform/screenshot/png_texts.h"

namespace platform {
namespace {

using capture_module::Entries;

std::atomic<const Entries*> opened{nullptr};  // the table once the module is open

const modules::LoadedModule<Entries>& module() {
  static const modules::LoadedModule<Entries> loaded = [] {
    auto m = modules::load_module<Entries>(capture_module::kSpec);
    if (m.table) opened = m.table;
    const std::string its = "its module";
    if (m.why.compare(0, its.size(), its) == 0)
      m.why.replace(0, its.size(), "the captures' module");
    return m;
  }();
  return loaded;
}

// The table, or null with the reason in `error`.
const Entries* entries(std::string& error) {
  const auto& m = module();
  if (!m.table) error = m.why;
  return m.table;
}

}  // namespace

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
  return write_png(path, picture, {}, error);
}

bool write_png(const std::string& path, const Picture& picture, const std::vector<PngText>& texts,
               std::string& error) {
  const Entries* e = entries(error);
  return e && e->write_png(path, picture, texts, error);
}

bool write_png(std::FILE* file, const Picture& picture, const std::vector<PngText>& texts,
               std::string& error) {
  const Entries* e = entries(error);
  return e && e->write_png_to(file, picture, texts, error);
}

bool read_png(const std::string& path, Picture& picture, std::string& error) {
  const Entries* e = entries(error);
  return e && e->read_png(path, picture, error);
}

bool read_png_texts(std::FILE* file, const std::string& keyword, std::size_t longest,
                    std::vector<std::string>& texts, std::string& error) {
  const Entries* e = entries(error);
  return e && e->read_png_texts(file, keyword, longest, texts, error);
}

bool read_gif_comments(std::FILE* file, std::size_t longest, std::vector<std::string>& comments,
                       std::string& error) {
  const Entries* e = entries(error);
  return e && e->read_gif_comments(file, longest, comments, error);
}

// An encoder holds giflib's state only once open() succeeded, which needed the module: one
// never opened has nothing to give back, and its end loads nothing.
GifEncoder::~GifEncoder() { abandon(); }

void GifEncoder::abandon() {
  if (const Entries* e = opened.load()) e->gif_abandon(*this);
}

bool GifEncoder::open(std::FILE* out, Size screen, uint8_t aspect_byte, const GifPalette& global,
                      std::string& error) {
  const Entries* e = entries(error);
  return e && e->gif_open(*this, out, screen, aspect_byte, global, error);
}

bool GifEncoder::add_frame(const GifImage& image, std::string& error) {
  const Entries* e = entries(error);
  return e && e->gif_add_frame(*this, image, error);
}

bool GifEncoder::add_comment(std::string_view text, std::string& error) {
  const Entries* e = entries(error);
  return e && e->gif_add_comment(*this, text, error);
}

bool GifEncoder::finish(const GifPalette& global, std::string& error) {
  const Entries* e = entries(error);
  return e && e->gif_finish(*this, global, error);
}

uint8_t gif_aspect_byte(Size mode) {
  std::string error;
  const Entries* e = entries(error);
  return e ? e->gif_aspect_byte(mode) : 0;
}

}  // namespace platform

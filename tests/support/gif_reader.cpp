/*
 * Reads GIFs through giflib and draws each frame over the last on one canvas, so a returned frame
 * holds the whole screen. open() must succeed before next(), which walks the records up to the
 * next image and relies on the canvas left by earlier calls. read_gif() keeps all frames, while
 * same_animation() steps through two files with Pictures and keeps only a few screens. An empty
 * error text is what tells the end of a file from a broken one, so it has to be empty before
 * next() is called.
 */
#include "tests/support/gif_reader.h"

#include <gif_lib.h>

#include <cstring>

namespace land1_test {

GifFrameReader::GifFrameReader() = default;

GifFrameReader::~GifFrameReader() {
  int code = 0;
  if (gif_) DGifCloseFile(gif_, &code);
}

bool GifFrameReader::open(const std::string& path, std::string& error) {
  int code = 0;
  gif_ = DGifOpenFileName(path.c_str(), &code);
  // The comma expression stores the reason and then returns false; the same form is used further
  // down.
  if (!gif_) return error = GifErrorString(code), false;
  info_ = {};
  info_.width = gif_->SWidth;
  info_.height = gif_->SHeight;
  info_.aspect_byte = gif_->AspectByte;
  // Black at first, three bytes per pixel: 320 by 200 takes 192000 bytes.
  canvas_.assign(std::size_t(info_.width) * std::size_t(info_.height) * 3, 0);
  return true;
}

int GifFrameReader::width() const { return info_.width; }
int GifFrameReader::height() const { return info_.height; }
int GifFrameReader::aspect_byte() const { return info_.aspect_byte; }

bool GifFrameReader::next(GifFrame& f, std::string& error) {
  f = {};
  // Local to the call, so delay and transparency come only from extensions met since the previous
  // image.
  GraphicsControlBlock gcb{};
  // Zero would make colour 0 transparent in frames that have no control block.
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  const auto broken = [&] { return error = GifErrorString(gif_->Error), false; };
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return broken();
    // The regular end: error is left untouched.
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type == EXTENSION_RECORD_TYPE) {
      int function = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif_, &function, &block) == GIF_ERROR) return broken();
      std::string data;
      bool first = true;
      // An extension arrives in blocks, block[0] being the length of the bytes after it, until a
      // null block. Longer comments are joined from several blocks; the application name is looked
      // for in the first alone, as later ones carry its data.
      while (block) {
        if (function == GRAPHICS_EXT_FUNC_CODE && first)
          DGifExtensionToGCB(block[0], block + 1, &gcb);
        data.append(reinterpret_cast<const char*>(block + 1), block[0]);
        if (function == APPLICATION_EXT_FUNC_CODE && first && data == "NETSCAPE2.0")
          info_.loops = true;
        first = false;
        if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return broken();
      }
      if (function == COMMENT_EXT_FUNC_CODE) info_.comments.push_back(data);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return broken();
    const GifImageDesc& d = gif_->Image;
    f.left = d.Left;
    f.top = d.Top;
    f.width = d.Width;
    f.height = d.Height;
    f.local_palette = d.ColorMap != nullptr;
    f.delay_cs = gcb.DelayTime;
    f.transparent = gcb.TransparentColor;
    // Keeps the pixel writes below inside the canvas.
    if (f.left + f.width > info_.width || f.top + f.height > info_.height)
      return error = "a frame outside the screen", false;
    const ColorMapObject* map = f.local_palette ? d.ColorMap : gif_->SColorMap;
    if (!map) return error = "a frame without colours", false;
    std::vector<GifPixelType> line(std::size_t(f.width));
    for (int y = 0; y < f.height; ++y) {
      if (DGifGetLine(gif_, line.data(), f.width) == GIF_ERROR) return broken();
      for (int x = 0; x < f.width; ++x) {
        const int index = line[std::size_t(x)];
        if (index == f.transparent) continue;  // the picture below shows through
        // An index past the end of the palette is drawn black.
        const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{};
        // Row times width plus column, times three: on a screen 320 wide, a frame at left 10, top
        // 2 puts its pixel x 5, y 1 at (3 * 320 + 15) * 3 = 2925.
        uint8_t* p =
            canvas_.data() +
            (std::size_t(f.top + y) * std::size_t(info_.width) + std::size_t(f.left + x)) * 3;
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
      }
    }
    // A copy, since the next frame is drawn over the same canvas.
    f.rgb = canvas_;
    return true;
  }
}

bool read_gif(const std::string& path, GifAnimation& out, std::string& error) {
  GifFrameReader reader;
  if (!reader.open(path, error)) return false;
  std::vector<GifFrame> frames;
  // Moved from on each turn; next() resets it before filling it again.
  GifFrame f;
  error.clear();
  while (reader.next(f, error)) frames.push_back(std::move(f));
  if (!error.empty()) return false;
  // Taken after the loop, because comments and the loop mark are collected while next() runs.
  out = reader.animation();
  out.frames = std::move(frames);
  return true;
}

namespace {

// The pictures of an animation in turn, a frame that changes nothing added to the one before.
class Pictures {
 public:
  bool open(const std::string& path, std::string& error) {
    if (!reader_.open(path, error)) return false;
    error.clear();
    // Reads one frame ahead, which next() needs to see where a picture ends. A GIF without frames
    // still opens and then yields no picture.
    have_ = reader_.next(ahead_, error);
    return error.empty();
  }
  const GifFrameReader& reader() const { return reader_; }
  // The next picture and how long it shows: false at the end (or with `error`).
  bool next(std::vector<uint8_t>& rgb, int& delay_cs, std::string& error) {
    // Hands out the frame read ahead, then reads on while the screen stays the same: frames A 10,
    // A 5, B 7 become A for 15 and B for 7. An error met while reading ahead fails this call,
    // although rgb is already filled.
    if (!have_) return false;
    rgb = ahead_.rgb;
    delay_cs = ahead_.delay_cs;
    while ((have_ = reader_.next(ahead_, error)) && ahead_.rgb == rgb) delay_cs += ahead_.delay_cs;
    return error.empty();
  }

 private:
  GifFrameReader reader_;
  GifFrame ahead_;
  bool have_ = false;
};

}  // namespace

bool same_animation(const std::string& a, const std::string& b, std::string& why) {
  Pictures pa, pb;
  if (!pa.open(a, why) || !pb.open(b, why)) return false;
  if (pa.reader().width() != pb.reader().width() || pa.reader().height() != pb.reader().height())
    return why = "the screens differ in size", false;
  std::vector<uint8_t> ra, rb;
  int da = 0, db = 0;
  for (int n = 0;; ++n) {
    // Both sides advance before either is judged, so they stay on the same picture number.
    const bool more_a = pa.next(ra, da, why), more_b = pb.next(rb, db, why);
    if (!why.empty()) return false;
    if (!more_a || !more_b) {
      if (more_a != more_b) why = "one has more pictures, from picture " + std::to_string(n);
      // Equal only if both ended together; n pictures have matched by then.
      return more_a == more_b;
    }
    if (ra != rb) return why = "picture " + std::to_string(n) + " differs", false;
    if (da != db)
      return why = "picture " + std::to_string(n) + " shows " + std::to_string(da) + " and " +
                   std::to_string(db) + " hundredths",
             false;
  }
}

}  // namespace land1_test

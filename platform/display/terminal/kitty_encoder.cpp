#include "platform/display/terminal/kitty_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/display/terminal/pixel_frames.h"

namespace platform::terminal {
namespace {

// Base64 characters per chunk: the protocol's largest.
constexpr std::size_t kChunk = 4096;

// Edits of changed tiles this large (in the screen's pixels), neighbours in a row as one: the
// fewest bytes for the magnet run's scattered changes (an edit's own words against the
// unchanged pixels sent with it).
constexpr int kBandRows = 8;
constexpr int kTileColumns = 16;

std::string rgb_of(const Picture& p, const Rect& r) {
  std::string out;
  out.reserve(std::size_t(r.size.width) * std::size_t(r.size.height) * 3);
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const uint8_t i = p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
      out.append(reinterpret_cast<const char*>(&p.palette[3u * i]), 3);
    }
  return out;
}

}  // namespace

std::string base64(std::string_view in) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v =
        uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kDigits[(v >> s) & 63];
  }
  if (i < in.size()) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16;
    if (i + 1 < in.size()) v |= uint32_t(uint8_t(in[i + 1])) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

void KittyEncoder::lay_out(int cols, int rows, Size cell, Size mode) {
  mode_ = mode;
  layout_ = fit_pixels(cols, rows, cell, mode);
  placement_ = {};
  if (layout_.picture.width <= 0 || layout_.picture.height <= 0) return;
  // The picture's size in whole cells, the nearest to it that fits.
  const Size c = layout_.cell;
  Placement& p = placement_;
  p.cols = std::clamp((layout_.picture.width + c.width / 2) / c.width, 1, cols);
  p.rows = std::clamp((layout_.picture.height + c.height / 2) / c.height, 1, rows - 1);
  p.col = (cols - p.cols) / 2;
  p.row = (rows - 1 - p.rows) / 2;
  shown_valid_ = false;
}

Point KittyEncoder::pixel_at(int col, int row) const {
  const Placement& p = placement_;
  if (p.cols <= 0 || p.rows <= 0) return {0, 0};
  // The middle of the cell, in the image's pixels.
  const int64_t x = (2 * int64_t(col - p.col) + 1) * mode_.width / (2 * int64_t(p.cols));
  const int64_t y = (2 * int64_t(row - p.row) + 1) * mode_.height / (2 * int64_t(p.rows));
  return {int(std::clamp<int64_t>(x, 0, mode_.width - 1)),
          int(std::clamp<int64_t>(y, 0, mode_.height - 1))};
}

std::string KittyEncoder::command(const std::string& keys, std::string_view rgb) const {
  const std::string data = base64(compress_(rgb));
  std::string out;
  for (std::size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= data.size();
    out += "\x1b_G";
    // The keys go with the first chunk; the others say only whether more follow.
    out += at == 0 ? keys + ",q=2,m=" : std::string("q=2,m=");
    out += last ? '0' : '1';
    out += ';';
    out.append(data, at, kChunk);
    out += "\x1b\\";
    if (last) break;
  }
  return out;
}

void KittyEncoder::append_edit(std::string& out, const Picture& next, const Rect& r) const {
  const std::string data = base64(compress_(rgb_of(next, r)));
  // kitty (0.26) loses an edit's place when its data comes in chunks: an edit too large for
  // one goes as two halves.
  if (data.size() > kChunk && r.size.width * r.size.height > 1) {
    Rect a = r, b = r;
    if (r.size.height >= r.size.width) {
      a.size.height = r.size.height / 2;
      b.origin.y += a.size.height;
      b.size.height -= a.size.height;
    } else {
      a.size.width = r.size.width / 2;
      b.origin.x += a.size.width;
      b.size.width -= a.size.width;
    }
    append_edit(out, next, a);
    append_edit(out, next, b);
    return;
  }
  out += "\x1b_Ga=f,r=1,f=24,o=z,X=1,i=" + std::to_string(kKittyImageId) +
         ",x=" + std::to_string(r.left()) + ",y=" + std::to_string(r.top()) +
         ",s=" + std::to_string(r.size.width) + ",v=" + std::to_string(r.size.height) + ",q=2;" +
         data + "\x1b\\";
}

std::string KittyEncoder::encode(const Picture& picture, std::optional<Point> pointer) {
  if (placement_.cols <= 0 || picture.width <= 0 || picture.height <= 0) return {};
  // The screen's own pixels: the terminal scales them to the cells.
  Picture next = picture_at_size(picture, {picture.width, picture.height}, pointer);
  const std::string size =
      ",s=" + std::to_string(next.width) + ",v=" + std::to_string(next.height) +
      ",c=" + std::to_string(placement_.cols) + ",r=" + std::to_string(placement_.rows);
  const std::string id = "i=" + std::to_string(kKittyImageId);
  std::string body;
  if (!shown_valid_ || !transmitted_ || !frame_edits_) {
    if (shown_valid_ && transmitted_ && changed_bands(shown_, next, next.height, 1).empty())
      return {};
    // The whole image, placed at the picture's cell, the cursor left where it was. The same
    // image and placement ids replace what was there.
    body = move_to_cell(placement_.col, placement_.row) +
           command("a=T,f=24,o=z," + id + ",p=1,C=1" + size,
                   rgb_of(next, {{0, 0}, {next.width, next.height}}));
    transmitted_ = true;
  } else {
    const std::vector<Rect> bands = changed_tiles(shown_, next, kBandRows, kTileColumns);
    if (bands.empty()) return {};
    for (const Rect& r : bands) append_edit(body, next, r);
  }
  shown_ = std::move(next);
  shown_valid_ = true;
  return synchronized(body);
}

std::string KittyEncoder::finish() {
  if (!transmitted_) return {};
  transmitted_ = false;
  shown_valid_ = false;
  return "\x1b_Ga=d,d=I,i=" + std::to_string(kKittyImageId) + ",q=2\x1b\\";
}

}  // namespace platform::terminal

#include "platform/recorder/frame_packer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/screenshot/screenshot.h"

namespace platform {
namespace {

// Where each of `out` pixels takes its source from among `in` (as stretch_pixels does), and
// for each source pixel c the first output pixel at or after it and the last at or before.
void stretch_map(int in, int out, std::vector<int>& source, std::vector<int>& first,
                 std::vector<int>& last) {
  source.resize(std::size_t(out));
  for (int x = 0; x < out; ++x) source[std::size_t(x)] = int(int64_t(x) * in / out);
  first.assign(std::size_t(in), out);
  last.assign(std::size_t(in), -1);
  for (int x = out - 1; x >= 0; --x)
    for (int c = source[std::size_t(x)]; c >= 0 && first[std::size_t(c)] > x; --c)
      first[std::size_t(c)] = x;
  for (int x = 0; x < out; ++x)
    for (int c = source[std::size_t(x)]; c < in && last[std::size_t(c)] < x; ++c)
      last[std::size_t(c)] = x;
}

// Whether the eight pixels at `a` and `b` hold the same registers.
bool same_eight(const uint8_t* a, const uint8_t* b) {
  uint64_t wa, wb;
  std::memcpy(&wa, a, 8);
  std::memcpy(&wb, b, 8);
  return wa == wb;
}

// The smallest rectangle of `after` holding every pixel whose colour differs from `before`;
// empty when none does. With the same registers, equal register numbers are equal colours
// and long equal stretches are passed over eight pixels at a time.
Rect changed_rect(const ScreenColors& before, const ScreenColors& after) {
  const int w = after.size.width;
  const bool same_colors = before.colors == after.colors;
  const auto differs = [&](const uint8_t* a, const uint8_t* b, int x) {
    return a[x] != b[x] && before.colors[a[x]] != after.colors[b[x]];
  };
  int top = -1, bottom = -1, left = w, right = -1;
  for (int y = 0; y < after.size.height; ++y) {
    const std::size_t row = std::size_t(y) * std::size_t(w);
    const uint8_t* a = before.pixels.data() + row;
    const uint8_t* b = after.pixels.data() + row;
    int l = 0, r = w - 1;
    if (same_colors) {
      if (std::memcmp(a, b, std::size_t(w)) == 0) continue;
      while (l + 8 <= w && same_eight(a + l, b + l)) l += 8;
      while (l < w && !differs(a, b, l)) ++l;
      if (l == w) continue;
      while (r - 7 > l && same_eight(a + r - 7, b + r - 7)) r -= 8;
      while (!differs(a, b, r)) --r;
    } else {
      while (l < w && before.colors[a[l]] == after.colors[b[l]]) ++l;
      if (l == w) continue;
      while (before.colors[a[r]] == after.colors[b[r]]) --r;
    }
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, l);
    right = std::max(right, r);
  }
  if (top < 0) return {};
  return Rect::from_corners(left, top, right, bottom);
}

int bits_for(int largest_index) {
  return std::max(2, int(std::bit_width(unsigned(std::max(largest_index, 1)))));
}

}  // namespace

void ScreenColors::take(const FrameView& frame) {
  size = frame.size;
  pixels.assign(frame.pixels, frame.pixels + std::size_t(size.width) * std::size_t(size.height));
  for (std::size_t i = 0; i < 256; ++i)
    colors[i] = Rgb(level_to_8bit(frame.dac[i][0])) << 16 |
                Rgb(level_to_8bit(frame.dac[i][1])) << 8 | level_to_8bit(frame.dac[i][2]);
}

void FramePacker::start(Size mode, Size out) {
  mode_ = mode;
  out_ = out;
  stretch_map(mode.width, out.width, column_, first_x_, last_x_);
  stretch_map(mode.height, out.height, row_, first_y_, last_y_);
}

bool FramePacker::map_to_global(const ScreenColors& after, GlobalColors& global, Mapping& m) const {
  // All of the frame's colours in the table, or none added.
  int missing = 0;
  std::array<bool, 256> counted{};
  for (int r = 0; r < 256; ++r) {
    if (!needed_[std::size_t(r)] || global.find(after.colors[std::size_t(r)]) >= 0) continue;
    bool twin = false;  // another register of the same colour is counted already
    for (int q = 0; q < r && !twin; ++q)
      twin =
          counted[std::size_t(q)] && after.colors[std::size_t(q)] == after.colors[std::size_t(r)];
    counted[std::size_t(r)] = !twin;
    missing += !twin;
  }
  if (missing > global.free_entries()) return false;
  std::array<bool, 256> used{};
  int largest = 0;
  for (std::size_t r = 0; r < 256; ++r) {
    m.changed[r] = -1;
    if (!needed_[r]) continue;
    const int at = global.add(after.colors[r]);
    m.changed[r] = int16_t(at);
    used[std::size_t(at)] = true;
    largest = std::max(largest, at);
  }
  m.transparent = -1;
  for (int i = 0; i < 256 && m.transparent < 0; ++i)
    if (!used[std::size_t(i)]) m.transparent = i;
  m.code_bits = bits_for(std::max(largest, m.transparent));
  m.local_table.clear();
  if (m.transparent >= 0) return true;
  // No transparent index left: every pixel needs its colour in the table. With all 256
  // entries used by changed pixels, every register has one.
  for (std::size_t r = 0; r < 256; ++r) {
    const int at = global.find(after.colors[r]);
    if (at < 0) return false;
    m.kept[r] = int16_t(at);
  }
  return true;
}

void FramePacker::map_to_local(const ScreenColors& after, Mapping& m) const {
  // The changed pixels' colours and a transparent index after them; when they are 256, every
  // register has a colour of its own and all of them are in the table.
  m.local_table.clear();
  std::array<bool, 256> want = needed_;
  int count = 0;
  for (bool w : want) count += w;
  if (count == 256) want.fill(true);
  std::vector<Rgb> colors;
  for (std::size_t r = 0; r < 256; ++r) {
    m.changed[r] = m.kept[r] = -1;
    if (!want[r]) continue;
    const Rgb c = after.colors[r];
    auto it = std::find(colors.begin(), colors.end(), c);
    if (it == colors.end()) it = colors.insert(colors.end(), c);
    m.changed[r] = m.kept[r] = int16_t(it - colors.begin());
  }
  const int n = int(colors.size());
  m.transparent = n < 256 ? n : -1;
  const int entries = int(std::bit_ceil(unsigned(std::max(n + (n < 256), 2))));
  m.code_bits = bits_for(entries - 1);
  m.local_table.assign(std::size_t(entries) * 3, 0);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    m.local_table[3 * i] = uint8_t(colors[i] >> 16);
    m.local_table[3 * i + 1] = uint8_t(colors[i] >> 8);
    m.local_table[3 * i + 2] = uint8_t(colors[i]);
  }
}

bool FramePacker::pack(const ScreenColors* before, const ScreenColors& after, GlobalColors& global,
                       GifImage& image) {
  const Rect source = before ? changed_rect(*before, after) : Rect{{0, 0}, mode_};
  if (source.size.width <= 0) return false;
  const int x0 = first_x_[std::size_t(source.left())], x1 = last_x_[std::size_t(source.right())];
  const int y0 = first_y_[std::size_t(source.top())], y1 = last_y_[std::size_t(source.bottom())];
  if (x0 > x1 || y0 > y1) return false;  // a picture made smaller drops those pixels

  const auto w = std::size_t(mode_.width);
  const auto source_width = std::size_t(source.size.width);
  const bool same_colors = before && before->colors == after.colors;
  // Calls `f(x)` for each pixel of source row `y` within the rectangle whose colour changed;
  // changes are few, so unchanged stretches are passed over eight pixels at a time.
  const auto each_changed = [&](int y, auto&& f) {
    const uint8_t* b = after.pixels.data() + std::size_t(y) * w;
    if (!before) {
      for (int x = source.left(); x <= source.right(); ++x) f(x);
      return;
    }
    const uint8_t* a = before->pixels.data() + std::size_t(y) * w;
    if (same_colors && std::memcmp(a + source.left(), b + source.left(), source_width) == 0) return;
    for (int x = source.left(); x <= source.right();) {
      if (same_colors && x + 8 <= source.right() + 1 && same_eight(a + x, b + x)) {
        x += 8;
        continue;
      }
      if (before->colors[a[x]] != after.colors[b[x]]) f(x);
      ++x;
    }
  };
  needed_.fill(false);
  changed_.clear();
  for (int y = source.top(); y <= source.bottom(); ++y)
    each_changed(y, [&](int x) {
      const std::size_t p = std::size_t(y) * w + std::size_t(x);
      needed_[after.pixels[p]] = true;
      changed_.push_back(uint32_t(p));
    });
  Mapping m;
  if (!map_to_global(after, global, m)) map_to_local(after, m);

  image.rect = Rect::from_corners(x0, y0, x1, y1);
  image.transparent = m.transparent;
  image.code_bits = m.code_bits;
  image.local_table = std::move(m.local_table);
  const auto width = std::size_t(image.rect.size.width);
  image.indices.resize(width * std::size_t(image.rect.size.height));
  // The source rectangle's indices: unchanged pixels transparent (long runs of one index,
  // which LZW codes best), or where nothing may stay as it was, every pixel drawn.
  const bool exact = out_ == mode_;
  std::vector<uint8_t>& area = exact ? image.indices : area_;
  area.resize(source_width * std::size_t(source.size.height));
  if (m.transparent >= 0) {
    std::memset(area.data(), m.transparent, area.size());
  } else {
    for (int y = source.top(); y <= source.bottom(); ++y)
      for (int x = source.left(); x <= source.right(); ++x)
        area[std::size_t(y - source.top()) * source_width + std::size_t(x - source.left())] =
            uint8_t(m.kept[after.pixels[std::size_t(y) * w + std::size_t(x)]]);
  }
  for (const uint32_t p : changed_)
    area[(p / w - std::size_t(source.top())) * source_width + p % w - std::size_t(source.left())] =
        uint8_t(m.changed[after.pixels[p]]);
  if (exact) return true;
  // Stretched: each output row from its source row, a row again copied.
  int row_of = -1;
  for (int y = y0; y <= y1; ++y) {
    uint8_t* out = image.indices.data() + std::size_t(y - y0) * width;
    const int sy = row_[std::size_t(y)];
    if (sy == row_of) {
      std::memcpy(out, out - width, width);
      continue;
    }
    row_of = sy;
    const uint8_t* in = area.data() + std::size_t(sy - source.top()) * source_width;
    for (int x = x0; x <= x1; ++x) out[x - x0] = in[column_[std::size_t(x)] - source.left()];
  }
  return true;
}

}  // namespace platform

#include "tests/support/pixel_terminal.h"

#include <sixel.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/screenshot/screenshot.h"

namespace land1_test {
namespace {

std::string unbase64(std::string_view in) {
  std::string out;
  uint32_t v = 0;
  int bits = 0;
  for (char c : in) {
    int d;
    if (c >= 'A' && c <= 'Z')
      d = c - 'A';
    else if (c >= 'a' && c <= 'z')
      d = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      d = c - '0' + 52;
    else if (c == '+')
      d = 62;
    else if (c == '/')
      d = 63;
    else
      continue;
    v = (v << 6) | uint32_t(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((v >> bits) & 0xFF);
    }
  }
  return out;
}

std::string inflate(const std::string& in, std::size_t size) {
  std::string out(size, '\0');
  uLongf n = size;
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                 reinterpret_cast<const Bytef*>(in.data()), uLong(in.size())) != Z_OK ||
      n != size)
    return {};
  return out;
}

std::map<std::string, std::string> keys_of(std::string_view keys) {
  std::map<std::string, std::string> m;
  std::size_t at = 0;
  while (at <= keys.size()) {
    std::size_t comma = keys.find(',', at);
    if (comma == std::string_view::npos) comma = keys.size();
    const std::string_view kv = keys.substr(at, comma - at);
    const std::size_t eq = kv.find('=');
    if (eq != std::string_view::npos)
      m[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
    at = comma + 1;
  }
  return m;
}

int number(const std::map<std::string, std::string>& m, const char* k) {
  const auto it = m.find(k);
  return it == m.end() ? 0 : std::atoi(it->second.c_str());
}

}  // namespace

PixelTerminal::PixelTerminal(int cols, int rows, int cw, int ch)
    : cols_(cols),
      rows_(rows),
      cw_(cw),
      ch_(ch),
      sixel_layer_(std::size_t(cols) * std::size_t(cw) * std::size_t(rows) * std::size_t(ch), 0) {}

uint32_t PixelTerminal::at(int x, int y) const {
  const int shown_w = kc_ * cw_, shown_h = kr_ * ch_;
  if (kitty_present_ && x >= kx_ && y >= ky_ && x < kx_ + shown_w && y < ky_ + shown_h) {
    const std::size_t ix = std::size_t(int64_t(x - kx_) * kw_ / shown_w);
    const std::size_t iy = std::size_t(int64_t(y - ky_) * kh_ / shown_h);
    return kitty_[iy * std::size_t(kw_) + ix];
  }
  return sixel_layer_[std::size_t(y) * std::size_t(cols_ * cw_) + std::size_t(x)];
}

void PixelTerminal::feed(std::string_view bytes) {
  pending_.append(bytes);
  const std::string_view s = pending_;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '\x1b') {
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) break;
    const char k = s[i + 1];
    if (k == '7' || k == '8') {
      if (k == '7')
        saved_col_ = col_, saved_row_ = row_;
      else
        col_ = saved_col_, row_ = saved_row_;
      i += 2;
    } else if (k == '[') {
      std::size_t j = i + 2;
      while (j < s.size() && uint8_t(s[j]) >= 0x20 && uint8_t(s[j]) <= 0x3F) ++j;
      if (j >= s.size()) break;
      if (s[j] == 'H') {
        const std::string p(s.substr(i + 2, j - i - 2));
        const int r = std::atoi(p.c_str());
        const std::size_t semi = p.find(';');
        const int c = semi == std::string::npos ? 1 : std::atoi(p.c_str() + semi + 1);
        row_ = (r > 0 ? r : 1) - 1;
        col_ = (c > 0 ? c : 1) - 1;
      } else if (s[j] == 'J' && s.substr(i + 2, j - i - 2) == "2") {
        std::fill(sixel_layer_.begin(), sixel_layer_.end(), 0);
        kitty_present_ = false;
      }
      i = j + 1;
    } else if (k == '_' || k == 'P' || k == ']') {
      std::size_t j = i + 2;
      while (j < s.size() && s[j] != '\x07' &&
             !(s[j] == '\x1b' && j + 1 < s.size() && s[j + 1] == '\\'))
        ++j;
      if (j >= s.size()) break;
      const std::string_view body = s.substr(i + 2, j - i - 2);
      if (k == '_' && !body.empty() && body[0] == 'G') {
        const std::size_t semi = body.find(';');
        kitty(body.substr(1, semi == std::string_view::npos ? body.size() - 1 : semi - 1),
              semi == std::string_view::npos ? std::string_view() : body.substr(semi + 1));
      } else if (k == 'P' && body.find('q') != std::string_view::npos &&
                 body.find_first_not_of("0123456789;") == body.find('q')) {
        sixel(s.substr(i, j + 2 - i));
      }
      i = j + (s[j] == '\x07' ? 1 : 2);
    } else {
      i += 2;
    }
  }
  pending_.erase(0, i);
}

void PixelTerminal::kitty(std::string_view keys_text, std::string_view payload) {
  ++kitty_commands_;
  auto keys = keys_of(keys_text);
  if (chunking_) {
    chunk_data_.append(payload);
    if (keys["m"] == "1") return;
    chunking_ = false;
    keys = keys_of(chunk_keys_);
    payload = chunk_data_;
  } else if (keys["m"] == "1") {
    chunking_ = true;
    chunk_keys_ = std::string(keys_text);
    chunk_data_ = std::string(payload);
    return;
  }
  const std::string a = keys["a"];
  if (a == "d") {
    kitty_present_ = false;
    return;
  }
  if (a != "T" && a != "f") return;
  const int w = number(keys, "s"), h = number(keys, "v");
  std::string raw = unbase64(payload);
  if (keys["o"] == "z") raw = inflate(raw, std::size_t(w) * std::size_t(h) * 3);
  if (raw.size() != std::size_t(w) * std::size_t(h) * 3 || keys["f"] != "24") {
    error_ = "kitty data of the wrong size or format: " + std::string(keys_text);
    return;
  }
  int x0 = 0, y0 = 0;
  if (a == "T") {
    kitty_present_ = true;
    kx_ = col_ * cw_;
    ky_ = row_ * ch_;
    kw_ = w;
    kh_ = h;
    // Without c and r the image is shown at its own size.
    kc_ = number(keys, "c") > 0 ? number(keys, "c") : (w + cw_ - 1) / cw_;
    kr_ = number(keys, "r") > 0 ? number(keys, "r") : (h + ch_ - 1) / ch_;
    kitty_.assign(std::size_t(w) * std::size_t(h), 0);
  } else {
    x0 = number(keys, "x");
    y0 = number(keys, "y");
    if (!kitty_present_ || x0 + w > kw_ || y0 + h > kh_) {
      error_ = "an edit outside the image: " + std::string(keys_text);
      return;
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(
          &raw[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3]);
      kitty_[std::size_t(y0 + y) * std::size_t(kw_) + std::size_t(x0 + x)] =
          uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
}

void PixelTerminal::sixel(std::string_view dcs) {
  ++sixels_;
  std::string copy(dcs);
  unsigned char *pixels = nullptr, *palette = nullptr;
  int w = 0, h = 0, colors = 0;
  if (SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()), int(copy.size()),
                                    &pixels, &w, &h, &palette, &colors, nullptr))) {
    error_ = "a sixel picture libsixel cannot decode";
    return;
  }
  // With P2 = 1 a terminal paints only the picture's own height, not the rest of its last
  // six-pixel row; the raster attributes give that height.
  const std::size_t q = dcs.find('q');
  const bool transparent = dcs.substr(2, q - 2) == "0;1";
  const std::size_t raster = dcs.find('"', q);
  if (transparent && raster == q + 1) {
    const std::string attributes(dcs.substr(raster + 1, 40));
    int pan = 0, pad = 0, ph = 0, pv = 0;
    if (std::sscanf(attributes.c_str(), "%d;%d;%d;%d", &pan, &pad, &ph, &pv) == 4 && pv < h) h = pv;
  }
  const int x0 = col_ * cw_, y0 = row_ * ch_, area_w = cols_ * cw_, area_h = rows_ * ch_;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x0 + x >= area_w || y0 + y >= area_h) {
        error_ = "a sixel picture beyond the text area";
        continue;
      }
      const int i = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
      const unsigned char* c = &palette[3 * i];
      sixel_layer_[std::size_t(y0 + y) * std::size_t(area_w) + std::size_t(x0 + x)] =
          uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    }
  std::free(pixels);
  std::free(palette);
}

int kitty_mismatches(const PixelTerminal& t, const platform::Picture& want, std::string& where) {
  if (t.kitty_width() != want.width || t.kitty_height() != want.height) {
    where = "the image is " + std::to_string(t.kitty_width()) + " x " +
            std::to_string(t.kitty_height());
    return want.width * want.height;
  }
  int wrong = 0;
  for (std::size_t i = 0; i < want.pixels.size(); ++i) {
    const uint8_t* c = &want.palette[3u * want.pixels[i]];
    if (t.kitty_pixels()[i] != (uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]) && wrong++ < 3)
      where += "pixel " + std::to_string(i) + " differs; ";
  }
  return wrong;
}

int mismatching_pixels(const PixelTerminal& t, int x0, int y0, const platform::Picture& want,
                       int tolerance, std::string& where) {
  int wrong = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) {
      const uint8_t* c =
          &want.palette[3u *
                        want.pixels[std::size_t(y) * std::size_t(want.width) + std::size_t(x)]];
      const uint32_t got = t.at(x0 + x, y0 + y);
      bool near = true;
      for (int ch = 0; ch < 3; ++ch)
        near = near && std::abs(int((got >> (16 - 8 * ch)) & 0xFF) - int(c[ch])) <= tolerance;
      if (!near && wrong++ < 3) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %06x instead of %02x%02x%02x; ", x, y,
                      unsigned(got), c[0], c[1], c[2]);
        where += text;
      }
    }
  return wrong;
}

}  // namespace land1_test

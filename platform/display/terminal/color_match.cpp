#include "platform/display/terminal/color_match.h"

#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace platform::terminal {
namespace {

struct Lab {
  float l = 0, a = 0, b = 0;
};

float linear(uint8_t v) {
  const float c = float(v) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Lab oklab(uint8_t r8, uint8_t g8, uint8_t b8) {
  const float r = linear(r8), g = linear(g8), b = linear(b8);
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// Lightness counts a third: with only 240 colours to choose from, keeping the hue (a dark green
// a green rather than a grey) matters more than the exact lightness.
float distance(const Lab& x, const Lab& y) {
  const float dl = (x.l - y.l) * 0.35f, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// The palette's colours in OKLab and a memory of the answers given (forgotten when it grows
// large: a long run of averaged colours).
template <int N>
class Matcher {
 public:
  template <typename Rgb>
  explicit Matcher(Rgb rgb) {
    for (int i = 0; i < N; ++i) {
      const auto c = rgb(i);
      labs_[std::size_t(i)] = oklab(c[0], c[1], c[2]);
    }
  }

  int nearest(uint8_t r, uint8_t g, uint8_t b) {
    const uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
    const Lab want = oklab(r, g, b);
    int best = 0;
    float best_d = distance(want, labs_[0]);
    for (int i = 1; i < N; ++i)
      if (const float d = distance(want, labs_[std::size_t(i)]); d < best_d) best = i, best_d = d;
    if (memo_.size() >= 1 << 16) memo_.clear();
    memo_.emplace(key, uint8_t(best));
    return best;
  }

 private:
  std::array<Lab, N> labs_;
  std::unordered_map<uint32_t, uint8_t> memo_;
};

std::array<uint8_t, 3> palette256(int index) {  // index 16-255
  static constexpr uint8_t kCube[] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const uint8_t v = uint8_t(8 + 10 * (index - 232));
    return {v, v, v};
  }
  const int i = index - 16;
  return {kCube[i / 36], kCube[i / 6 % 6], kCube[i % 6]};
}

}  // namespace

uint8_t nearest_cube256(uint8_t r, uint8_t g, uint8_t b) {
  static auto* m = new Matcher<240>([](int i) { return palette256(i + 16); });
  return uint8_t(16 + m->nearest(r, g, b));
}

uint8_t nearest_ansi16(uint8_t r, uint8_t g, uint8_t b) {
  static auto* m = new Matcher<16>([](int i) -> std::array<uint8_t, 3> {
    if (i == 3) return {170, 85, 0};  // brown, as the VGA shows its dark yellow
    const uint8_t on = i < 8 ? 170 : 255, off = i < 8 ? 0 : 85;
    return {(i & 1) ? on : off, (i & 2) ? on : off, (i & 4) ? on : off};
  });
  return uint8_t(m->nearest(r, g, b));
}

ColorMode color_mode_for(const char* colorterm, const char* term) {
  const std::string_view c = colorterm ? colorterm : "";
  if (c.find("truecolor") != std::string_view::npos || c.find("24bit") != std::string_view::npos)
    return ColorMode::truecolor;
  if (!c.empty()) return ColorMode::cube256;
  const std::string_view t = term ? term : "";
  for (std::string_view family :
       {"256col", "-direct", "kitty", "alacritty", "foot", "wezterm", "ghostty", "iterm"})
    if (t.find(family) != std::string_view::npos) return ColorMode::cube256;
  return ColorMode::ansi16;
}

}  // namespace platform::terminal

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

float chroma(const Lab& c) { return std::sqrt(c.a * c.a + c.b * c.b); }

// A colour this far from grey (OKLab chroma) is clearly coloured: the dark greens of a meadow
// are 0.05 to 0.07.
constexpr float kClearlyColoured = 0.04f;
// How far a clearly coloured colour's match may turn its hue: 20 degrees (olive is 29 from a
// meadow's green).
constexpr float kCosHueTurn = 0.9396926f;

// Whether `c` keeps the hue of `want` (chroma `want_chroma`), with at least half its chroma.
bool keeps_hue(const Lab& want, float want_chroma, const Lab& c) {
  const float cc = chroma(c);
  if (cc < want_chroma / 2) return false;
  return want.a * c.a + want.b * c.b >= kCosHueTurn * want_chroma * cc;
}

// The palette's colours in OKLab and a memory of the answers given (forgotten when it grows
// large: a long run of averaged colours). With `keep_hue` a clearly coloured colour is matched
// among the colours of about its hue, if the palette has any: the 256-colour cube is coarse in
// the dark (its first step is 95 of 255), so a dark green's nearest colour is a grey, which
// reads as the wrong thing, where a brighter green reads as what it is.
template <int N>
class Matcher {
 public:
  template <typename Rgb>
  Matcher(Rgb rgb, bool keep_hue) : keep_hue_(keep_hue) {
    for (int i = 0; i < N; ++i) {
      const auto c = rgb(i);
      labs_[std::size_t(i)] = oklab(c[0], c[1], c[2]);
    }
  }

  int nearest(uint8_t r, uint8_t g, uint8_t b) {
    const uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
    const Lab want = oklab(r, g, b);
    const float want_chroma = chroma(want);
    int best = -1;
    float best_d = 0;
    auto consider = [&](int i) {
      const float d = distance(want, labs_[std::size_t(i)]);
      if (best < 0 || d < best_d) best = i, best_d = d;
    };
    if (keep_hue_ && want_chroma >= kClearlyColoured)
      for (int i = 0; i < N; ++i)
        if (keeps_hue(want, want_chroma, labs_[std::size_t(i)])) consider(i);
    if (best < 0)
      for (int i = 0; i < N; ++i) consider(i);
    if (memo_.size() >= 1 << 16) memo_.clear();
    memo_.emplace(key, uint8_t(best));
    return best;
  }

 private:
  bool keep_hue_;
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
  static auto* m = new Matcher<240>([](int i) { return palette256(i + 16); }, true);
  return uint8_t(16 + m->nearest(r, g, b));
}

uint8_t nearest_ansi16(uint8_t r, uint8_t g, uint8_t b) {
  static auto* m = new Matcher<16>(
      [](int i) -> std::array<uint8_t, 3> {
        if (i == 3) return {170, 85, 0};  // brown, as the VGA shows its dark yellow
        const uint8_t on = i < 8 ? 170 : 255, off = i < 8 ? 0 : 85;
        return {(i & 1) ? on : off, (i & 2) ? on : off, (i & 4) ? on : off};
      },
      false);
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

#include "landscape/lanes.h"

#if defined(__GNUC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define LAND1_GLIBC_CPU_FEATURES
#endif

#include <algorithm>
#include <string_view>

#include "landscape/lane_rows.h"
#include "platform/runtime/settings.h"

namespace land1 {
namespace {

// What the processor offers and the system lets programs use. The C library found it out
// already at start-up; asking the processor again (the compiler's own check) costs tens of
// microseconds of a start in a virtual machine, where each question traps.
// (The C library's header is C; only GCC reads it as C++.)
#if defined(LAND1_GLIBC_CPU_FEATURES) && (defined(LAND1_AVX512_ROWS) || defined(LAND1_AVX2_ROWS))
#define LAND1_HAS(feature, name) CPU_FEATURE_ACTIVE(feature)
#else
#define LAND1_HAS(feature, name) (__builtin_cpu_init(), __builtin_cpu_supports(name))
#endif

Lanes processor_lanes() {
#ifdef LAND1_AVX512_ROWS
  // The 512-bit row also uses AVX-512's instructions on 256-bit vectors and AVX2's 256-bit
  // integer ones.
  if (LAND1_HAS(AVX512F, "avx512f") && LAND1_HAS(AVX512VL, "avx512vl") && LAND1_HAS(AVX2, "avx2"))
    return Lanes::avx512;
#endif
#ifdef LAND1_AVX2_ROWS
  if (LAND1_HAS(AVX2, "avx2")) return Lanes::avx2;
#endif
#ifdef LAND1_SSE2_ROWS
  return Lanes::sse2;  // every x86-64 has SSE2, every page's browser wasm SIMD
#else
  return Lanes::scalar;
#endif
}

const Lanes widest = processor_lanes();
Lanes chosen = widest;

void scalar_row(const GridProjection& g, const Magnet& m, int16_t ky_first, int rows,
                HeightField& land, uint16_t* offset, uint8_t* color) {
  for (int r = 0; r < rows; ++r) {
    RowPlot plot;
    magnet_row_scalar(g.view, m, int16_t(ky_first - r), land, plot);
    std::copy_n(plot.offset, kRow, offset + r * kRow);
    std::copy_n(plot.color, kRow, color + r * kRow);
  }
}

constexpr const char* kNames[] = {"scalar", "sse2", "avx2", "avx512"};

}  // namespace

const char* lanes_name(Lanes lanes) { return kNames[int(lanes)]; }

Lanes widest_lanes() { return widest; }

RowFunction row_in(Lanes lanes) {
  switch (lanes) {
#ifdef LAND1_SSE2_ROWS
    case Lanes::sse2:
      return lane_rows::row_sse2;
#endif
#ifdef LAND1_AVX2_ROWS
    case Lanes::avx2:
      return lane_rows::row_avx2;
#endif
#ifdef LAND1_AVX512_ROWS
    case Lanes::avx512:
      return lane_rows::row_avx512;
#endif
    default:
      return scalar_row;
  }
}

std::string choose_lanes(const char* setting) {
  if (!setting || !*setting) {
    chosen = widest;
    return "";
  }
  const std::string_view asked = setting;
  for (int i = 0; i < int(std::size(kNames)); ++i) {
    if (asked != kNames[i]) continue;
    if (i > int(widest))
      return std::string("LAND1_LANES=") + kNames[i] + ": not usable; this processor has " +
             kNames[int(widest)] + " lanes at the widest";
    chosen = Lanes(i);
    return "";
  }
  return "LAND1_LANES=" + platform::printable_value(asked) +
         ": not usable; LAND1_LANES accepts scalar, sse2, avx2 or avx512";
}

Lanes chosen_lanes() { return chosen; }

}  // namespace land1

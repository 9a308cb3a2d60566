#pragma once
// The colour registers as a VGA card loads them at a mode change.
#include <array>
#include <cstdint>

namespace platform {

// The colour registers as a VGA card sets them for its 256-colour mode: 16 text colours,
// 16 greys, 9 rings of 24 hues (three intensities by three saturations), 8 blacks.
std::array<std::array<uint8_t, 3>, 256> vga_default_palette();

}  // namespace platform

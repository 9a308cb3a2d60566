#pragma once
// The 8 x 8 font of our own for code page 437, one glyph per byte.
#include <array>
#include <cstdint>
namespace platform {
// One glyph per code page 437 byte; row 0 is the top row, bit 7 of a row is its leftmost pixel.
using Glyph = std::array<uint8_t, 8>;
// The console's 8x8 font, indexed by code page 437 byte value.
extern const std::array<Glyph, 256> font8x8;
}  // namespace platform

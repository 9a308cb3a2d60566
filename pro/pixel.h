#pragma once
/// @file
/// Direct access to the 320 x 200 screen in the 64 KiB video memory window.

#include <cstdint>

#include "platform/machine/machine.h"

/// The byte at (m_x + 320 * m_y) mod 65536: off-screen columns run into the next or
/// previous row, rows past the screen into the hidden bytes and round to the top.
inline uint16_t pixel_offset(int16_t m_x, int16_t m_y) {
  return uint16_t(uint16_t(uint16_t(m_y) * 320u) + uint16_t(m_x));
}

/// Stores m_color into the byte at pixel_offset(m_x, m_y): no viewport, no clipping.
inline void asm_putpixel(int16_t m_x, int16_t m_y, uint8_t m_color) {
  platform::poke(pixel_offset(m_x, m_y), m_color);
}

/// The colour index of the byte at pixel_offset(m_x, m_y).
inline int16_t asm_getpixel(int16_t m_x, int16_t m_y) {
  const uint8_t m_color = platform::peek(pixel_offset(m_x, m_y));
  return int16_t(m_color);
}

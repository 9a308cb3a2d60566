#pragma once
// A sixel picture of palette indices made by libsixel, without quantising or dithering.

#include <cstdint>
#include <string>

namespace platform::terminal {

// As SixelPicture (sixel_encoder.h) has it.
std::string sixel_picture(const uint8_t* pixels, int width, int height, const uint8_t* palette,
                          int colors);

}  // namespace platform::terminal

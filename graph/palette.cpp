#include "graph/palette.h"

#include <cstdio>

#include "platform/bios/registers.h"
#include "platform/crt/data_file.h"
#include "platform/graphics/graphics_library.h"

using platform::Registers;

void grafica_palette() {
  for (int16_t b = 0; b <= 31; ++b) {
    const int up = 2 * b, down = 63 - 2 * b;
    platform::setrgbpalette(b, up, up, up);
    platform::setrgbpalette(31 + b, down, down, 63);
    platform::setrgbpalette(63 + b, up, 0, down);
    platform::setrgbpalette(94 + b, down, up, 0);
    platform::setrgbpalette(126 + b, up, 63, 0);
    platform::setrgbpalette(157 + b, 63, down, up);
    platform::setrgbpalette(189 + b, down, up, 63);
    platform::setrgbpalette(220 + b, 0, down, down);
  }
}

int16_t load_palette(const char* FileName, char* palette) {
  std::FILE* f = platform::open_data_file(FileName, "r");
  if (!f) {
    std::fprintf(stderr, "Cannot open output file.\n");
    return 1;
  }
  // A short file fills the palette from its start; that is no error.
  [[maybe_unused]] const std::size_t whole = std::fread(palette, 768, 1, f);
  std::fclose(f);
  for (int i = 0; i < 768; ++i) palette[i] = char(palette[i] - 48);
  return 0;
}

int16_t save_palette(const char* FileName, char* palette) {
  std::FILE* f = std::fopen(FileName, "w");
  if (!f) {
    std::fprintf(stderr, "Cannot open output file.\n");
    return 1;
  }
  for (int i = 0; i < 768; ++i) palette[i] = char(palette[i] + 48);
  (void)std::fwrite(palette, 768, 1, f);
  std::fclose(f);
  for (int i = 0; i < 768; ++i) palette[i] = char(palette[i] - 48);
  return 0;
}

void set_palette(char* palette) {
  for (int k = 0; k < 256; ++k) {
    Registers r;
    r.ax = 0x1010;
    r.bx = uint16_t(k);
    Registers::set_high(r.dx, uint8_t(palette[3 * k]));
    Registers::set_high(r.cx, uint8_t(palette[3 * k + 1]));
    Registers::set_low(r.cx, uint8_t(palette[3 * k + 2]));
    platform::int86(0x10, r);
  }
}

void get_palette(char* palette) {
  for (int k = 0; k < 256; ++k) {
    Registers r;
    r.ax = 0x1015;
    r.bx = uint16_t(k);
    platform::int86(0x10, r);
    palette[3 * k] = char(Registers::high(r.dx));
    palette[3 * k + 1] = char(Registers::high(r.cx));
    palette[3 * k + 2] = char(Registers::low(r.cx));
  }
}

#pragma once
// The 256-colour palette: 768 bytes of red, green, blue levels 0-63, generated, kept in
// palette files (each byte stored plus 48) and moved to and from the colour registers.

#include <cstdint>

// Writes the fixed rainbow: eight ramps of 32, a grey scale first; entries 252-255 untouched.
void grafica_palette();

// 0 once the file was opened (a short file fills what it holds), 1 when it could not be.
int16_t load_palette(const char* FileName, char* palette);
int16_t save_palette(const char* FileName, char* palette);

// Through the video BIOS, one colour register per call, 0 to 255.
void set_palette(char* palette);
void get_palette(char* palette);

#pragma once
/// @file
/// The 256-colour palette: 768 bytes of red, green, blue levels 0-63, generated, kept in
/// palette files (each byte stored plus 48) and moved to and from the colour registers.

#include <cstdint>

/// Writes the fixed rainbow: eight ramps of 32, a grey scale first; entries 252-255 untouched.
void grafica_palette();

/// Reads 768 bytes of a palette file into `palette`, each less 48 (levels 0-63): 0 once the
/// file was opened (a short file fills what it holds), 1 when it could not be. A bare name is
/// also looked for in the program's folder and the installed data folder.
int16_t load_palette(const char* FileName, char* palette);
/// Writes the 768 bytes of `palette` into a palette file, each plus 48: 0 once the file was
/// opened, 1 when it could not be.
int16_t save_palette(const char* FileName, char* palette);

/// Loads the 768 bytes of `palette` (red, green, blue levels 0-63) into the colour registers
/// 0 to 255, through the video BIOS, one register per call.
void set_palette(char* palette);
/// Reads the colour registers 0 to 255 into the 768 bytes of `palette`, through the video BIOS.
void get_palette(char* palette);

#pragma once
/// @file
/// The 256-colour palette: 768 bytes of red, green, blue levels 0-63, generated, kept in
/// palette files (each byte stored plus 48) and moved to and from the colour registers.

#include <cstdint>

/// Writes the fixed rainbow: the eight ramps of kPaletteRamps, a grey scale first; entries
/// 252-255 untouched.
void grafica_palette();

/// One ramp of grafica_palette(): the 32 entries from `first`, from colour `from` to colour
/// `to` in even steps of two levels. An entry two ramps share (31, 94, 157, 220) keeps the
/// earlier ramp's last colour. docs/programming.md shows them.
struct PaletteRamp {
  int16_t first;     ///< its first entry
  const char* from;  ///< the colour at `first`
  const char* to;    ///< the colour at `first` + 31
};
/// The ramps in the order grafica_palette() writes them.
inline constexpr PaletteRamp kPaletteRamps[8] = {
    {0, "black", "grey"},        // 0-31, up to (62, 62, 62)
    {31, "white", "blue"},       // 31-62
    {63, "blue", "red"},         // 63-94
    {94, "red", "green"},        // 94-125
    {126, "green", "yellow"},    // 126-157
    {157, "yellow", "magenta"},  // 157-188
    {189, "magenta", "cyan"},    // 189-220
    {220, "cyan", "near black"}  // 220-251, down to (0, 1, 1)
};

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

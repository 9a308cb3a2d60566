#pragma once
/// @file
/// A caller's buffer to and from a file, as raw bytes with no header.

#include <cstdint>

/// Reads up to LungBuffer bytes of the file into Buffer: 0 once the file was opened, 1 when it
/// could not be. The length is taken as given; a negative one transfers nothing. A bare name
/// is also looked for in the program's folder and the installed data folder.
int16_t load_file(const char* FileName, unsigned char* Buffer, int32_t LungBuffer);
/// Writes LungBuffer bytes of Buffer into the file, as for load_file.
int16_t save_file(const char* FileName, unsigned char* Buffer, int32_t LungBuffer);

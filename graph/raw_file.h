#pragma once
// A caller's buffer to and from a file, as raw bytes with no header.

#include <cstdint>

// 0 once the file was opened, 1 when it could not be. The length is taken as given; a
// negative one transfers nothing.
int16_t load_file(const char* FileName, unsigned char* Buffer, int32_t LungBuffer);
int16_t save_file(const char* FileName, unsigned char* Buffer, int32_t LungBuffer);

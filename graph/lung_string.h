#pragma once
/// @file
/// The length of a character string.

#include <cstdint>

/// The characters before the terminating zero; `string` is only read. The count is 16-bit:
/// past 32767 characters it wraps, as the 16-bit count did.
int16_t lung_string(const char* string);

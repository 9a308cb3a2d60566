#pragma once
/// @file
/// Code page 437, the character set of the console: keys and text are its bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// The Unicode character that a code page 437 byte shows (bytes below 128 map to ASCII).
char32_t unicode_from_cp437(uint8_t byte);

/// The code page 437 byte for a Unicode character, if the code page has it.
std::optional<uint8_t> cp437_from_unicode(char32_t c);

/// Decodes one UTF-8 sequence at the start of `s`. False when it is incomplete or invalid;
/// `used` then tells how many bytes are certainly invalid (at least 1) or 0 when more are needed.
bool decode_utf8(std::string_view s, char32_t& c, std::size_t& used);

}  // namespace platform

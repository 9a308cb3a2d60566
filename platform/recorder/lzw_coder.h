#pragma once
// GIF's LZW coding of one frame's indices into the bytes of its code stream.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Appends to `out` the code stream of `count` indices (GIF's data sub-blocks without their
// length bytes) for a first code width of `code_bits` + 1, `code_bits` 2 to 8: a clear code,
// the codes, a clear code whenever the table is full, the end code. Each index keeps its low
// `code_bits` bits. The same codes, and so the same bytes, as giflib's own encoder makes.
void lzw_code(const uint8_t* indices, std::size_t count, int code_bits, std::vector<uint8_t>& out);

}  // namespace platform

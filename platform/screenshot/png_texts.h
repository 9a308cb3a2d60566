#pragma once
// The text chunks of a PNG file read back, as the raw bytes they hold: tEXt, zTXt and iTXt,
// before the image data or after it, compressed or not. Reading costs one row of the image
// and a chunk's text at most, so that a file whose chunk lengths lie cannot make it allocate
// more.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Every text chunk named `keyword` in the PNG in `file` (read from its current position), in
// file order, each as the bytes of its text (an iTXt's UTF-8 as it is). A text longer than
// `longest` bytes is kept cut to `longest` + 1 bytes, so that the caller sees it is too long;
// a chunk that holds much more than that is not even read. False with a reason (one line)
// when the file is not a readable PNG: damaged, cut short, a chunk too long to be read.
bool read_png_texts(std::FILE* file, const std::string& keyword, std::size_t longest,
                    std::vector<std::string>& texts, std::string& error);

}  // namespace platform

#pragma once
// The comment extensions of a GIF file, read one record at a time: image data is skipped
// undecoded and nothing of a frame is kept, so that reading costs a few buffers and time in
// proportion to the file, however long the animation.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Every comment extension of the GIF in `file` (read from its current position to the
// trailer), in file order, each its own sub-blocks joined. A comment longer than `longest`
// bytes is kept cut to `longest` + 1 bytes, so that the caller sees it is too long. False
// with a reason when the file is not a readable GIF (damaged, cut short, no trailer).
bool read_gif_comments(std::FILE* file, std::size_t longest, std::vector<std::string>& comments,
                       std::string& error);

}  // namespace platform

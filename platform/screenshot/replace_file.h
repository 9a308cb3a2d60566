#pragma once
// A file written whole or not at all: into a temporary file beside the target, renamed into
// place only when complete, so that a failed write (a full disk, a file-size limit) keeps the
// old file and leaves no cut one.

#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Writes `path` through `write`, which fills the open file and returns false with a reason in
// `error` when it cannot. On failure the temporary file is removed, the old file at `path`
// stays as it was, and `error` holds the reason (the system's own where it has one). A link
// is followed and stays a link; a pipe or a device is written in place.
bool replace_file(const std::string& path,
                  const std::function<bool(std::FILE* file, std::string& error)>& write,
                  std::string& error);

}  // namespace platform

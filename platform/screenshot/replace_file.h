#pragma once
// A file written whole or not at all, in one go: a Replacement filled by one function.

#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Writes `path` through `write`, which fills the open file and returns false with a reason in
// `error` when it cannot. On failure the old file at `path` stays as it was, nothing is left
// beside it, and `error` holds the reason (the system's own where it has one). The target is
// resolved and replaced as Replacement does it.
bool replace_file(const std::string& path,
                  const std::function<bool(std::FILE* file, std::string& error)>& write,
                  std::string& error);

}  // namespace platform

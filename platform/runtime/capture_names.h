#pragma once
// Names for pictures taken with the hot keys: the next free land1-NNNN.png or .gif in the
// current folder.

#include <optional>
#include <string>

namespace platform {

// "land1-0001.png" or the first number after it with no file of that name; empty when all
// 9999 are taken.
std::optional<std::string> next_free_name(const std::string& extension);

}  // namespace platform

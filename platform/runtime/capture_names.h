#pragma once
// Names for pictures taken with the hot keys: the next free land1-NNNN.png or .gif in the
// current folder. A name found free here may be taken by another process before the picture
// is written: the picture claims it when it is put in place (Replacement::open_new), and takes
// the next one while it is taken.

#include <optional>
#include <string>

namespace platform {

// "land1-0001.png" or the first number after it with no file of that name; empty when all
// 9999 are taken.
std::optional<std::string> next_free_name(const std::string& extension);

// The first free name with a number after that of `taken` (a name next_free_name gave) and its
// extension; empty when none is left.
std::optional<std::string> free_name_after(const std::string& taken);

}  // namespace platform

#pragma once
// Where the program's optional modules (lib/<arch>/land1/*.so) may lie, in the order they are
// looked for: first relative to the program's own file, so that an installation works
// wherever its prefix was moved and the build tree's programs find the build's modules; then
// the folders the program was linked to look in (its run path), which the LAND1 CMake package
// and pkg-config file add: a program of one's own, built against an installation, finds that
// installation's modules from wherever it lies.

#include <filesystem>
#include <string>
#include <vector>

namespace platform::modules {

// The folders, each once, in the order they are tried; empty entries never.
std::vector<std::filesystem::path> module_folders();

// The run path entries of the object that holds this code (the program, or a library of the
// user's it was linked into), with $ORIGIN replaced by that object's folder.
std::vector<std::filesystem::path> own_run_path();

}  // namespace platform::modules

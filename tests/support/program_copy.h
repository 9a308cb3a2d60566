#pragma once
// A copy of the built program in a prefix of its own, as an installation lays it out but with
// nothing else of one (no palette): the program in bin/, the build's modules in the library
// folder, so that its captures still work.

#include <filesystem>
#include <string>

namespace land1_test {

// Copies `program` to `prefix`/bin/land1 and links the build's module folder in; returns the
// copy's path.
std::filesystem::path copy_program(const std::string& program, const std::filesystem::path& prefix);

}  // namespace land1_test

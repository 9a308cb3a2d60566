#pragma once
// LAND1's command line: -h or --help, and --version, nothing else; the program itself takes none.

#include <cstdio>

namespace land1 {

// -1 when the program should run (no arguments). Otherwise the exit status: 0 after printing
// the usage or the version on `out`, 2 after a one-line error on `err`.
int handle_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace land1

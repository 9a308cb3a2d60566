#pragma once
// The console's text on the process's standard output, through stdio. The first failed
// write is reported once on standard error; after any failure the output ends, and a closed
// pipe ends it quietly, as command-line tools do.

#include <string_view>

namespace platform {

// Writes `bytes`, then flushes when `flush`. Nothing once the output has failed.
void write_output(std::string_view bytes, bool flush);

// Writes what stdio holds back; false when the output has failed, now or before.
bool flush_standard_output();

// The errno of the first failed write (EPIPE for a closed pipe), or 0.
int output_error();

}  // namespace platform

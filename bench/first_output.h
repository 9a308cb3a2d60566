#pragma once
// Starts the built program (or `program`) from the repository root with `environment` and
// `input` on its standard input (left open after it), and measures how long it takes to
// write its first byte to standard output. The program is then told to end (SIGTERM) and
// reaped.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace land1_bench {

// Seconds to the first byte, or nothing when the program wrote none.
std::optional<double> seconds_to_first_output(const std::vector<std::string>& environment,
                                              const char* program = LAND1_PROGRAM,
                                              const std::string& input = "");

// Each iteration of `state` timed (manual time) as one such start; the benchmark ends with
// `failure` as its error once a start writes nothing.
void time_first_output(benchmark::State& state, const std::vector<std::string>& environment,
                       const char* failure, const char* program = LAND1_PROGRAM,
                       const std::string& input = "");

}  // namespace land1_bench

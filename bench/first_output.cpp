#include "bench/first_output.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/child_process.h"

namespace land1_bench {

std::optional<double> seconds_to_first_output(const std::vector<std::string>& environment,
                                              const char* program, const std::string& input) {
  const auto start = std::chrono::steady_clock::now();
  // Standard input a pipe left open: the program waits on it as on a user who types nothing.
  land1_test::Launch launch;
  launch.argv = {program};
  launch.directory = LAND1_SOURCE_DIR;
  launch.environment = environment;
  launch.in = land1_test::Stream::pipe();
  launch.out = land1_test::Stream::pipe();
  land1_test::ChildProcess child(launch);
  if (!child.started()) return std::nullopt;
  if (!input.empty() && ::write(child.input(), input.data(), input.size()) != ssize_t(input.size()))
    return std::nullopt;
  char c;
  const bool got = ::read(child.output(), &c, 1) == 1;
  const auto first = std::chrono::steady_clock::now();
  child.kill(SIGTERM);
  child.close_input();
  child.close_output();
  child.wait();
  if (!got) return std::nullopt;
  return std::chrono::duration<double>(first - start).count();
}

void time_first_output(benchmark::State& state, const std::vector<std::string>& environment,
                       const char* failure, const char* program, const std::string& input) {
  for (auto _ : state) {
    const auto seconds = seconds_to_first_output(environment, program, input);
    if (!seconds) {
      state.SkipWithError(failure);
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

}  // namespace land1_bench

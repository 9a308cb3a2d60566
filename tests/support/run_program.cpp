/*
 * Starts a child with all three standard streams piped, feeds it the input under a time limit and
 * gathers its output and exit status.
 */
#include "tests/support/run_program.h"

#include <signal.h>

#include "tests/support/child_process.h"

namespace land1_test {

ProgramResult run_program(const std::string& program, const std::string& directory,
                          const std::string& input, const std::vector<std::string>& environment,
                          int seconds) {
  return run_command({program}, directory, input, environment, seconds);
}

ProgramResult run_command(const std::vector<std::string>& argv, const std::string& directory,
                          const std::string& input, const std::vector<std::string>& environment,
                          int seconds) {
  Launch launch;
  launch.argv = argv;
  launch.directory = directory;
  launch.environment = clean_environment(environment);
  launch.in = launch.out = launch.err = Stream::pipe();
  ChildProcess child(launch);
  ProgramResult r;
  // When the child has not started, the result keeps its defaults: status -1 and empty texts.
  if (!child.started()) return r;
  // The kill comes before wait(), so wait() does not sit on a child that outlived its time.
  if (!child.communicate(input, std::chrono::seconds(seconds), r.out, r.err)) child.kill(SIGKILL);
  r.status = child.wait();
  return r;
}

}  // namespace land1_test

#include "bench/first_output.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace land1_bench {

std::optional<double> seconds_to_first_output(const std::vector<std::string>& environment) {
  int out[2], in[2];
  if (pipe(out) || pipe(in)) return std::nullopt;
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    if (chdir(LAND1_SOURCE_DIR) != 0) _exit(126);
    char* argv[] = {const_cast<char*>(LAND1_PROGRAM), nullptr};
    execve(LAND1_PROGRAM, argv, envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  char c;
  const bool got = read(out[0], &c, 1) == 1;
  const auto first = std::chrono::steady_clock::now();
  kill(pid, SIGTERM);
  close(in[1]);
  close(out[0]);
  waitpid(pid, nullptr, 0);
  if (!got) return std::nullopt;
  return std::chrono::duration<double>(first - start).count();
}

}  // namespace land1_bench

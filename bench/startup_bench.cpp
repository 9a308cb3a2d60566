// Start-up to the first prompt, headless: from starting the process to the first byte of
// the dialogue on standard output.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

void BM_StartupToFirstPrompt(benchmark::State& state) {
  for (auto _ : state) {
    int out[2], in[2];
    if (pipe(out) || pipe(in)) state.SkipWithError("pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      if (chdir(LAND1_SOURCE_DIR) != 0) _exit(126);
      char video[] = "LAND1_VIDEO=headless";
      char* envp[] = {video, nullptr};
      char* argv[] = {const_cast<char*>(LAND1_PROGRAM), nullptr};
      execve(LAND1_PROGRAM, argv, envp);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    char c;
    const bool got = read(out[0], &c, 1) == 1;
    const auto first = std::chrono::steady_clock::now();
    close(in[1]);  // end of input: the program reads nothing and ends
    char buf[4096];
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    waitpid(pid, nullptr, 0);
    if (!got) state.SkipWithError("no prompt");
    state.SetIterationTime(std::chrono::duration<double>(first - start).count());
  }
}
BENCHMARK(BM_StartupToFirstPrompt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

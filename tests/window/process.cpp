#include "tests/window/process.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace land1_test {

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Launch launch(const std::string& program, const std::string& directory,
              const std::vector<std::string>& environment, const std::string& out_path,
              const std::string& err_path) {
  Launch l;
  l.argv = {program};
  l.directory = directory;
  l.environment = clean_environment(environment);
  l.in = Stream::null();
  l.out = Stream::file(out_path);
  l.err = Stream::file(err_path);
  return l;
}

}  // namespace

std::string shell_output(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

Process::Process(const std::string& program, const std::string& directory,
                 const std::vector<std::string>& environment, const std::string& output_prefix)
    : out_path_(output_prefix + ".out"),
      err_path_(output_prefix + ".err"),
      child_(launch(program, directory, environment, out_path_, err_path_)) {}

bool Process::wait(int ms, int& status) {
  return child_.wait(std::chrono::milliseconds(ms), status);
}

long Process::cpu_ticks() const {
  std::ifstream in("/proc/" + std::to_string(child_.pid()) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) {
      stime = std::stol(f);
      break;
    }
  }
  return utime + stime;
}

std::string Process::out() const { return slurp(out_path_); }
std::string Process::err() const { return slurp(err_path_); }

}  // namespace land1_test

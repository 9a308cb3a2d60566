#include <cstdio>
#include <string>

#include "landscape/command_line.h"
#include "landscape/land1.h"
#include "landscape/lanes.h"
#include "platform/runtime/runtime.h"

int main(int argc, char** argv) {
  if (const int status = land1::handle_command_line(argc, argv, stdout, stderr); status >= 0)
    return status;
  if (const std::string error = land1::choose_lanes(platform::setting_value("LAND1_LANES"));
      !error.empty()) {
    std::fprintf(stderr, "land1: %s\n", error.c_str());
    return 2;
  }
  // Four numbers, then the picture stays until Esc or q: what the title tells the user.
  platform::describe_waits({4, "Esc or q"});
  land1::main();
  return 0;
}

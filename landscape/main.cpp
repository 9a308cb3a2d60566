#include <cstdio>

#include "landscape/command_line.h"
#include "landscape/land1.h"

int main(int argc, char** argv) {
  if (const int status = land1::handle_command_line(argc, argv, stdout, stderr); status >= 0)
    return status;
  land1::main();
  return 0;
}

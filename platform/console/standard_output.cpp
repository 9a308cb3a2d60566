/*
 * Every write and flush goes through one sticky error: the first failure is kept in first_error,
 * and later calls write nothing more.
 */
#include "platform/console/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// The real standard output's state, not the emulated machine's: it outlives a reboot.
int first_error = 0;

void failed(int err) {
  if (first_error != 0) return;
  // A failure that left errno at 0 is stored as EIO, because 0 here means that output still works.
  first_error = err ? err : EIO;
  if (first_error != EPIPE)
    std::fprintf(stderr, "land1: cannot write standard output: %s\n", std::strerror(first_error));
}

}  // namespace

void write_output(std::string_view bytes, bool flush) {
  if (first_error != 0) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      (flush && std::fflush(stdout) != 0))
    failed(errno);
}

bool flush_standard_output() {
  if (first_error == 0) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) failed(errno);
  }
  return first_error == 0;
}

int output_error() { return first_error; }

}  // namespace platform

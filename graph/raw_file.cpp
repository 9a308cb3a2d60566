#include "graph/raw_file.h"

#include <cstdio>

#include "platform/crt/data_file.h"

namespace {

// Reading also finds the program's installed data files; writing stays in the current folder.
std::FILE* open_or_complain(const char* name, const char* mode) {
  std::FILE* f = platform::open_data_file(name, mode);
  if (!f) std::fprintf(stderr, "Cannot open output file.\n");
  return f;
}

}  // namespace

int16_t load_file(const char* FileName, unsigned char* Buffer, int32_t LungBuffer) {
  std::FILE* f = open_or_complain(FileName, "r");
  if (!f) return 1;
  // A short file fills the buffer from its start; that is no error.
  if (LungBuffer > 0) {
    [[maybe_unused]] const std::size_t whole = std::fread(Buffer, std::size_t(LungBuffer), 1, f);
  }
  std::fclose(f);
  return 0;
}

int16_t save_file(const char* FileName, unsigned char* Buffer, int32_t LungBuffer) {
  std::FILE* f = open_or_complain(FileName, "w");
  if (!f) return 1;
  if (LungBuffer > 0) (void)std::fwrite(Buffer, std::size_t(LungBuffer), 1, f);
  std::fclose(f);
  return 0;
}

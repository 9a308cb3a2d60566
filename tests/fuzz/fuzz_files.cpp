// The palette and raw-file readers on any contents and length: what the file holds lands in
// the buffer and nothing more; a saved palette loads back the same.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graph/palette.h"
#include "graph/raw_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A private folder, removed with its two files when the fuzzer ends. A plain array: it
// outlives the exit handlers.
char folder_path[] = "/tmp/land1_fuzz_XXXXXX";

std::string folder() {
  static const bool made = [] {
    if (!::mkdtemp(folder_path)) std::abort();
    std::atexit([] {
      for (const char* name : {"/f", "/saved"}) ::unlink((std::string(folder_path) + name).c_str());
      ::rmdir(folder_path);
    });
    return true;
  }();
  (void)made;
  return folder_path;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string read_file(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  land1_fuzz::Input in(data, size);
  const uint8_t fill = in.byte();
  const auto length = int32_t(in.u32() % 6000) - 1000;  // negative lengths too
  const std::string contents = in.rest();
  const std::string file = folder() + "/f", saved = folder() + "/saved";
  write_file(file, contents);

  // A palette: the file's bytes less 48 where it has them, the old ones less 48 beyond.
  char palette[768];
  std::memset(palette, fill, sizeof palette);
  LAND1_FUZZ_CHECK(load_palette(file.c_str(), palette) == 0, "palette file not read");
  for (std::size_t i = 0; i < 768; ++i) {
    const char want = char((i < contents.size() ? contents[i] : char(fill)) - 48);
    LAND1_FUZZ_CHECK(palette[i] == want, "palette byte %zu", i);
  }
  char copy[768];
  std::memcpy(copy, palette, sizeof copy);
  LAND1_FUZZ_CHECK(save_palette(saved.c_str(), palette) == 0, "palette not saved");
  LAND1_FUZZ_CHECK(std::memcmp(copy, palette, 768) == 0, "save changed the caller's buffer");
  LAND1_FUZZ_CHECK(read_file(saved).size() == 768, "a palette file is 768 bytes");
  char back[768];
  std::memset(back, ~fill, sizeof back);
  LAND1_FUZZ_CHECK(load_palette(saved.c_str(), back) == 0, "saved palette not read");
  LAND1_FUZZ_CHECK(std::memcmp(copy, back, 768) == 0, "save then load differs");

  // A raw buffer of the given length: as much of the file as fits, the rest untouched.
  const std::size_t n = length > 0 ? std::size_t(length) : 0;
  std::vector<unsigned char> buffer(n + 1, fill);  // one guard byte past the end
  LAND1_FUZZ_CHECK(load_file(file.c_str(), buffer.data(), length) == 0, "raw file not read");
  for (std::size_t i = 0; i <= n; ++i) {
    const auto want = i < n && i < contents.size() ? uint8_t(contents[i]) : fill;
    LAND1_FUZZ_CHECK(buffer[i] == want, "raw byte %zu of %zu", i, n);
  }
  LAND1_FUZZ_CHECK(save_file(saved.c_str(), buffer.data(), length) == 0, "raw file not saved");
  LAND1_FUZZ_CHECK(read_file(saved) == std::string(buffer.begin(), buffer.begin() + long(n)),
                   "saved raw file is not the buffer");
  return 0;
}

// Recipes as text and as the files that keep them: a recipe that reads is written back as
// the same recipe, its keys in order; a refusal is one printable line; no file crashes the
// PNG, GIF or text reading.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/runtime/recipe.h"
#include "platform/runtime/recipe_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void check_error(const std::string& error) {
  LAND1_FUZZ_CHECK(!error.empty(), "a refusal without a reason");
  for (char c : error)
    LAND1_FUZZ_CHECK(uint8_t(c) >= 0x20 && c != 0x7f, "control byte %d in the error", c);
  LAND1_FUZZ_CHECK(error.size() < 300, "error of %zu bytes", error.size());
}

void check_recipe(const platform::Recipe& r) {
  for (std::size_t i = 1; i < r.keys.size(); ++i)
    LAND1_FUZZ_CHECK(r.keys[i - 1].poll <= r.keys[i].poll, "keys out of order");
  const std::string line = platform::recipe_text(r);
  platform::Recipe again;
  std::string error;
  LAND1_FUZZ_CHECK(platform::parse_recipe(line, again, error), "own line refused: %s",
                   error.c_str());
  LAND1_FUZZ_CHECK(platform::recipe_text(again) == line, "line changed: %s", line.c_str());
  LAND1_FUZZ_CHECK(line.find('\n') == std::string::npos, "line break in the line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::Recipe r;
  std::string error;
  if (platform::parse_recipe(text, r, error))
    check_recipe(r);
  else
    check_error(error);

  // The same bytes as a file: a PNG's or GIF's signature sends them to libpng or giflib.
  static const std::string path = "/tmp/land1_fuzz_recipe_" + std::to_string(getpid());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    error.clear();
    if (platform::read_recipe_file(path, r, error))
      check_recipe(r);
    else
      check_error(error);
    std::remove(path.c_str());
  }
  return 0;
}

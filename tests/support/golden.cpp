/*
 * Judges a test's picture against a stored PNG or, in update mode, copies it over the stored one.
 * The actual picture has to be readable in both modes. The comparison goes from size to palette to
 * pixels and stops at the first difference, leaving a copy beside the stored file; a later match
 * or update removes that copy.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/screenshot/screenshot.h"

namespace land1_test {

namespace {

bool updating() {
  const char* v = std::getenv("LAND1_UPDATE_GOLDEN");
  // Only the exact value 1 switches updating on; 0 or an empty value still compares.
  return v && std::strcmp(v, "1") == 0;
}

}  // namespace

::testing::AssertionResult matches_golden(const std::string& actual_png,
                                          const std::string& golden_png) {
  platform::Picture actual, expected;
  std::string error;
  if (!platform::read_png(actual_png, actual, error))
    return ::testing::AssertionFailure() << "cannot read " << actual_png << ": " << error;
  // Cuts four characters, so the name must end in .png: a/b.png gives a/b.actual.png.
  const std::string beside = golden_png.substr(0, golden_png.size() - 4) + ".actual.png";
  if (updating()) {
    // Only a picture that reads back replaces the golden one.
    std::error_code failed;
    std::filesystem::copy_file(actual_png, golden_png,
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed)
      return ::testing::AssertionFailure()
             << "cannot update " << golden_png << ": " << failed.message();
    std::filesystem::remove(beside, failed);
    std::cout << "note: LAND1_UPDATE_GOLDEN=1: " << golden_png << " updated from " << actual_png
              << " (review with git diff)\n";
    return ::testing::AssertionSuccess();
  }
  // The copy is made only once a difference is known; the callers append their reason to the
  // message.
  auto fail = [&]() {
    std::filesystem::copy_file(actual_png, beside,
                               std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionFailure() << "actual picture written to " << beside << "; ";
  };
  if (!platform::read_png(golden_png, expected, error))
    return fail() << "cannot read golden " << golden_png << ": " << error;
  // Must come before the pixel loop, which uses one index and one width for both pictures.
  if (actual.width != expected.width || actual.height != expected.height)
    return fail() << "size " << actual.width << "x" << actual.height << ", expected "
                  << expected.width << "x" << expected.height;
  // 256 entries of three components, so component 100 belongs to entry 33. Equal pixels with
  // another palette still fail.
  for (int i = 0; i < 768; ++i)
    if (actual.palette[std::size_t(i)] != expected.palette[std::size_t(i)])
      return fail() << "palette entry " << i / 3 << " differs";
  // Row by row: at width 320, index 1000 is reported as (40, 3).
  for (std::size_t i = 0; i < actual.pixels.size(); ++i)
    if (actual.pixels[i] != expected.pixels[i])
      return fail() << "first differing pixel (" << i % std::size_t(actual.width) << ", "
                    << i / std::size_t(actual.width) << "): " << int(actual.pixels[i])
                    << ", expected " << int(expected.pixels[i]);
  std::filesystem::remove(beside);
  return ::testing::AssertionSuccess();
}

}  // namespace land1_test

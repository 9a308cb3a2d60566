// Pictures taken with the hot keys by many processes in one folder at the same moment: each
// keeps its own file under its own name, and says which.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/captures.h"
#include "platform/runtime/recipe_file.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/forked.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kProcesses = 20;

// What one process takes with the hot keys: its screen filled with colour `n`, with a recipe
// whose clock is `n`, as a screenshot or a whole recording.
int take(int n, bool recording, int start) {
  std::vector<uint8_t> pixels(320 * 200, uint8_t(n));
  uint8_t dac[256][3] = {};
  for (int i = 0; i < 256; ++i) dac[i][0] = dac[i][1] = dac[i][2] = uint8_t(i % 64);
  platform::FrameView frame;
  frame.size = {320, 200};
  frame.pixels = pixels.data();
  frame.dac = dac;
  const std::string recipe = "LAND1 1.0.0 clock=" + std::to_string(n);
  char go = 0;
  if (::read(start, &go, 1) < 0) return 3;  // all start together, when the pipe closes
  platform::Captures captures;
  if (recording) {
    captures.toggle_recording(frame, 0, 0, recipe);
    captures.toggle_recording(frame, 100, 1000, recipe);
  } else {
    captures.screenshot(frame, recipe);
  }
  // The name the title shows.
  std::ofstream("said-" + std::to_string(n))
      << captures.just_written(platform::Captures::Clock::now());
  return captures.failed() ? 1 : 0;
}

class CaptureNames : public ::testing::TestWithParam<bool> {};

TEST_P(CaptureNames, ProcessesTakingPicturesAtOnceKeepEveryOne) {
  const bool recording = GetParam();
  const char* extension = recording ? "gif" : "png";
  land1_test::TempDir dir("land1_race_");
  const std::string here = std::filesystem::current_path();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  for (int round = 0; round < 2; ++round) {
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<std::unique_ptr<land1_test::Forked>> children;
    for (int i = 0; i < kProcesses; ++i) {
      const int n = round * kProcesses + i + 1;
      children.push_back(std::make_unique<land1_test::Forked>([&, n] {
        ::close(start[1]);
        return take(n, recording, start[0]);
      }));
    }
    ::close(start[0]);
    ::close(start[1]);
    for (auto& child : children) EXPECT_EQ(child->wait(std::chrono::seconds(30)), 0);
  }
  // Every picture is there, each under the name its process said, and no file is left beside.
  std::set<std::string> said, clocks;
  for (int n = 1; n <= 2 * kProcesses; ++n) {
    std::ifstream in("said-" + std::to_string(n));
    std::string name;
    std::getline(in, name);
    said.insert(name);
    platform::Recipe r;
    std::string error;
    EXPECT_TRUE(platform::read_recipe_file(name, r, error)) << name << ": " << error;
    EXPECT_EQ(r.clock, n) << name << " holds another process's picture";
  }
  EXPECT_EQ(said.size(), std::size_t(2 * kProcesses)) << "two processes said the same name";
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files += e.path().filename().string().rfind("said-", 0) != 0;
  EXPECT_EQ(files, std::size_t(2 * kProcesses));
  char last[32];
  std::snprintf(last, sizeof last, "land1-%04d.%s", 2 * kProcesses, extension);
  EXPECT_TRUE(said.count(last)) << "numbers left out";
  ASSERT_EQ(::chdir(here.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Hotkeys, CaptureNames, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Recording" : "Screenshot"; });

}  // namespace

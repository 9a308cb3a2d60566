// The window display's speaker, recorded by SDL's disk audio driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "graph/beep.h"
#include "platform/runtime/display.h"
#include "platform/runtime/runtime.h"
#include "platform/test_access/test_access.h"
#include "tests/support/temp_dir.h"
#include "tests/window/xvfb.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowSpeaker, BeepPlaysA1000HzSquareWaveFor100MsThenSilence) {
  if (!land1_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed: no window tests";
  land1_test::Xvfb xvfb;
  ASSERT_TRUE(xvfb.running());
  const land1_test::TempDir dir("land1_beep_");
  const fs::path file = dir.file("beep.raw");
  ::setenv("DISPLAY", xvfb.display().c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  platform::Settings settings;
  settings.video = "window";
  ASSERT_TRUE(platform::test_access::start_machine_on(settings));
  beep();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  platform::stop_runtime();  // the sound device closes: the file is complete

  // Signed 16-bit mono samples at 44100 Hz.
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  ASSERT_FALSE(samples.empty());
  std::size_t first = samples.size(), last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (samples[i] != 0) {
      first = std::min(first, i);
      last = i;
    }
  ASSERT_LT(first, samples.size()) << "no sound at all";
  const double seconds = double(last + 1 - first) / 44100.0;
  int edges = 0;
  for (std::size_t i = first + 1; i <= last; ++i) edges += (samples[i] > 0) != (samples[i - 1] > 0);
  const double hz = edges / 2.0 / seconds;
  EXPECT_NEAR(seconds, 0.1, 0.05);
  EXPECT_NEAR(hz, 1000.0, 20.0);
  // Silence after the tone: at least a tenth of a second of it was recorded.
  EXPECT_GT(double(samples.size() - 1 - last) / 44100.0, 0.1);
}

}  // namespace

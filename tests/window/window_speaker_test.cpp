// The window display's speaker, recorded by SDL's disk audio driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "tests/window/process.h"
#include "tests/window/window_search.h"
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

#ifdef LAND1_WIDGETS
// No sound card: the first beep says so in one line, not in the sound library's many.
TEST(WindowSpeaker, NoSoundCardIsOneLine) {
  if (!land1_test::Xvfb::installed() || land1_test::shell_output("command -v xdotool").empty())
    GTEST_SKIP() << "Xvfb or xdotool is not installed: no window tests";
  land1_test::Xvfb xvfb;
  ASSERT_TRUE(xvfb.running());
  ::setenv("DISPLAY", xvfb.display().c_str(), 1);  // for xdotool
  const land1_test::TempDir dir("land1_nosound_");
  land1_test::Process program(
      LAND1_WIDGETS, LAND1_SOURCE_DIR,
      {"DISPLAY=" + xvfb.display(), "LAND1_VIDEO=window", "SDL_AUDIODRIVER=alsa",
       "ALSA_CARD=land1_no_such_card",
       "LSAN_OPTIONS=suppressions=" LAND1_SOURCE_DIR "/tests/lsan_suppressions.txt"
       ":print_suppressions=0"},
      dir.file("widgets"));
  const std::string window =
      land1_test::find_window("--onlyvisible --pid " + std::to_string(program.pid()));
  ASSERT_FALSE(window.empty()) << program.err();
  land1_test::shell_output("xdotool key --window " + window + " x");  // a beep
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  land1_test::shell_output("xdotool key --window " + window + " x");  // and another
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  land1_test::shell_output("xdotool key --window " + window + " q");
  int status = -1;
  ASSERT_TRUE(program.wait(10000, status));
  EXPECT_EQ(status, 0);
  const std::string err = program.err();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("no sound"), std::string::npos) << err;
}
#endif

}  // namespace

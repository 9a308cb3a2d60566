// The default run recorded headless: the animation's frames against the run's pixels and
// its screenshot, in-process for the pixel count and as a process cut short by a key.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "landscape/land1.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"
#include "platform/test_access/test_access.h"
#include "tests/support/child_process.h"
#include "tests/support/gif_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<uint8_t> screen_rgb(const platform::Picture& p) {
  std::vector<uint8_t> rgb;
  for (uint8_t v : p.pixels)
    for (int c = 0; c < 3; ++c) rgb.push_back(p.palette[std::size_t(3 * v + c)]);
  return rgb;
}

int delay_sum(const land1_test::GifAnimation& gif) {
  int sum = 0;
  for (const auto& f : gif.frames) sum += f.delay_cs;
  return sum;
}

TEST(RecordedRun, DefaultAnswersGiveFramesOnThePixelsTimeAndEndOnTheScreenshot) {
  const land1_test::TempDir dir("land1_recrun_");
  platform::Settings s;
  s.video = "headless";
  s.clock = 1000;
  s.record = dir.file("run.gif");
  s.screenshot = dir.file("shot.png");
  ASSERT_TRUE(platform::test_access::start_machine_on(s));
  platform::test_access::set_input("5 10 5 5\n");
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(LAND1_SOURCE_DIR);  // the palette file
  land1::main();
  std::filesystem::current_path(here);
  const uint64_t pixels = platform::machine.activity.draws - platform::machine.activity.unpaced;
  platform::stop_runtime();

  land1_test::GifAnimation gif;
  std::string error;
  ASSERT_TRUE(land1_test::read_gif(s.record, gif, error)) << error;
  const double seconds = double(pixels) / 20000.0;
  ASSERT_GT(seconds, 1.0);
  EXPECT_NEAR((delay_sum(gif) - 300) / 100.0, seconds, seconds * 0.05);
  EXPECT_EQ(gif.frames.back().delay_cs, 300);
  // At most one frame per 20 ms of the run, and one at least every few hundred pixels.
  EXPECT_LE(gif.frames.size(), std::size_t(seconds * 50) + 2);
  EXPECT_GE(gif.frames.size(), std::size_t(seconds * 25));
  platform::Picture shot, golden;
  ASSERT_TRUE(platform::read_png(s.screenshot, shot, error)) << error;
  ASSERT_TRUE(platform::read_png(std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png",
                                 golden, error));
  EXPECT_EQ(shot.pixels, golden.pixels);
  EXPECT_EQ(gif.frames.back().rgb, screen_rgb(platform::scaled_picture(shot, 2)));
}

TEST(RecordedRun, KeyDuringTheRunEndsTheRecordingOnTheScreenshot) {
  const land1_test::TempDir dir("land1_recrun_");
  const auto run = [&](const std::string& keys, const std::string& name) {
    std::vector<std::string> env = {"LAND1_VIDEO=headless", "LAND1_CLOCK=1000",
                                    "LAND1_RECORD=" + dir.file(name + ".gif"),
                                    "LAND1_SCREENSHOT=" + dir.file(name + ".png")};
    if (!keys.empty()) env.push_back("LAND1_KEYS=" + keys);
    return land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, "5 10 5 5\n", env);
  };
  ASSERT_EQ(run("3000:x", "early").status, 0);
  ASSERT_EQ(run("", "full").status, 0);
  land1_test::GifAnimation early, full;
  platform::Picture shot;
  std::string error;
  ASSERT_TRUE(land1_test::read_gif(dir.file("early.gif"), early, error)) << error;
  ASSERT_TRUE(land1_test::read_gif(dir.file("full.gif"), full, error)) << error;
  ASSERT_TRUE(platform::read_png(dir.file("early.png"), shot, error)) << error;
  EXPECT_EQ(early.frames.back().rgb, screen_rgb(platform::scaled_picture(shot, 2)));
  EXPECT_LT(early.frames.size(), full.frames.size());
  EXPECT_LT(delay_sum(early), delay_sum(full));
  // The early animation is the start of the full one.
  ASSERT_GE(early.frames.size(), 3u);
  for (std::size_t i = 0; i + 1 < early.frames.size(); ++i) {
    EXPECT_EQ(early.frames[i].delay_cs, full.frames[i].delay_cs) << i;
    EXPECT_EQ(early.frames[i].rgb, full.frames[i].rgb) << i;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".gif."), std::string::npos)
        << "a temporary file left: " << entry.path();
}

TEST(RecordedRun, SigtermEndsTheRecordingOnTheScreenshot) {
  const land1_test::TempDir dir("land1_recrun_");
  std::ofstream(dir.file("answers")) << "5 10 5 5\n";
  land1_test::Launch launch;
  launch.argv = {LAND1_PROGRAM};
  launch.directory = LAND1_SOURCE_DIR;
  launch.environment = {"LAND1_VIDEO=headless", "LAND1_CLOCK=1000", "LAND1_SPEED=5000",
                        "LAND1_RECORD=" + dir.file("run.gif"),
                        "LAND1_SCREENSHOT=" + dir.file("shot.png")};
  launch.in = land1_test::Stream::file(dir.file("answers"));
  launch.out = land1_test::Stream::null();
  land1_test::ChildProcess child(launch);
  ASSERT_TRUE(child.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a run of 10 s at this speed
  child.kill(SIGTERM);
  EXPECT_EQ(child.wait(), 128 + SIGTERM);
  land1_test::GifAnimation gif;
  platform::Picture shot;
  std::string error;
  ASSERT_TRUE(land1_test::read_gif(dir.file("run.gif"), gif, error)) << error;
  ASSERT_TRUE(platform::read_png(dir.file("shot.png"), shot, error)) << error;
  EXPECT_GT(gif.frames.size(), 3u);
  EXPECT_EQ(gif.frames.back().rgb, screen_rgb(platform::scaled_picture(shot, 2)));
  EXPECT_EQ(gif.frames.back().delay_cs, 300);
}

TEST(RecordedRun, SigkillKeepsTheOldFileAndLeavesNothingBesideIt) {
  const land1_test::TempDir dir("land1_recrun_");
  std::ofstream(dir.file("answers")) << "5 10 5 5\n";
  std::ofstream(dir.file("run.gif")) << "the old file";
  land1_test::Launch launch;
  launch.argv = {LAND1_PROGRAM};
  launch.directory = LAND1_SOURCE_DIR;
  launch.environment = {"LAND1_VIDEO=headless", "LAND1_CLOCK=1000", "LAND1_SPEED=5000",
                        "LAND1_RECORD=" + dir.file("run.gif")};
  launch.in = land1_test::Stream::file(dir.file("answers"));
  launch.out = land1_test::Stream::null();
  land1_test::ChildProcess child(launch);
  ASSERT_TRUE(child.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // frames written meanwhile
  child.kill(SIGKILL);
  EXPECT_EQ(child.wait(), 128 + SIGKILL);
  std::ifstream in(dir.file("run.gif"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "the old file");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"answers", "run.gif"}));
}

// The three runs of a size that matters to people who share them, at clock 7 and the exact
// size: what a lossless optimiser makes of the file shows the same.
class RecordedRunOptimised : public ::testing::TestWithParam<int> {};

TEST_P(RecordedRunOptimised, GifsicleCopyShowsTheSamePictures) {
  const std::string gifsicle = land1_test::find_program("gifsicle");
  if (gifsicle.empty()) GTEST_SKIP() << "gifsicle is not installed";
  const land1_test::TempDir dir("land1_recopt_");
  const std::string run = dir.file("run.gif"), optimised = dir.file("o3.gif");
  const auto r = land1_test::run_program(
      LAND1_PROGRAM, LAND1_SOURCE_DIR, std::to_string(GetParam()) + " 10 5 5\n",
      {"LAND1_VIDEO=headless", "LAND1_CLOCK=7", "LAND1_CAPTURE_SCALE=exact", "LAND1_RECORD=" + run},
      120);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto o =
      land1_test::run_command({gifsicle, "-O3", run, "-o", optimised}, dir.path(), "", {}, 300);
  ASSERT_EQ(o.status, 0) << o.err;
  std::string why;
  EXPECT_TRUE(land1_test::same_animation(run, optimised, why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Magnets, RecordedRunOptimised, ::testing::Values(5, 40, 200));

}  // namespace

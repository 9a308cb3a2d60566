// A run typed in the window, ended mid-run or taken mid-run with a screenshot, replays
// headless byte for byte.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/replay.h"
#include "tests/window/window_session.h"

namespace land1_test {
namespace {

TEST_F(WindowSession, RunTypedAndEndedByAKeyMidRunReplaysHeadlessByteForByte) {
  start({});
  answer_all({"5", "10", "5", "5"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  key("x");
  ASSERT_EQ(finish(5), 0);
  const std::string replayed = (dir / "replayed.png").string();
  const auto r = land1_test::replay_headless(LAND1_PROGRAM, LAND1_SOURCE_DIR, shot, replayed);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string original = land1_test::file_bytes(shot);
  EXPECT_NE(original.find("answers=5,10,5,5 keys="), std::string::npos);
  EXPECT_EQ(land1_test::file_bytes(replayed), original);
}

TEST_F(WindowSession, TypedAnswersAndAMidRunScreenshotReplayHeadlessToThatMoment) {
  start({"LAND1_ANSWERS=5 10 5 5"}, dir.string());  // pictures go to the current folder
  // The answers are typed onto the screen, then the magnets work at the default speed.
  ASSERT_TRUE(title_shows("20000 px/s")) << title();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  key("ctrl+F5");
  ASSERT_TRUE(title_shows("land1-0001.png")) << title();
  key("x");
  ASSERT_EQ(finish(5), 0);
  const std::string taken = temp.file("land1-0001.png");
  const std::string replayed = temp.file("replayed.png");
  const auto r = land1_test::replay_headless(LAND1_PROGRAM, dir.string(), taken, replayed);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string original = land1_test::file_bytes(taken);
  EXPECT_NE(original.find("answers=5,10,5,5 stop="), std::string::npos);
  EXPECT_EQ(land1_test::file_bytes(replayed), original);
  EXPECT_NE(land1_test::file_bytes(shot), original) << "the run went on";
}

}  // namespace
}  // namespace land1_test

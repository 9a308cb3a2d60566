// A run typed in the terminal replays headless from its screenshot, byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/replay.h"
#include "tests/terminal_session.h"

namespace land1_test {
namespace {

TEST_F(TerminalSession, RunTypedAndEndedByQReplaysHeadlessByteForByte) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  run_to_the_end(pane, 40);
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  ASSERT_EQ(pane.status(), 0);
  const std::string replayed = temp.file("replayed.png");
  const auto r = land1_test::replay_headless(LAND1_PROGRAM, LAND1_SOURCE_DIR, shot, replayed);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string original = land1_test::file_bytes(shot);
  EXPECT_NE(original.find(" keys="), std::string::npos);
  EXPECT_EQ(land1_test::file_bytes(replayed), original);
}

}  // namespace
}  // namespace land1_test

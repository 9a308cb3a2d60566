// The widgets example, run headless as a process.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/golden.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Both tests expect the same golden picture, so the beeps in the second must leave no trace on the
// screen.
class WidgetsExample : public ::testing::Test {
 protected:
  // `env` is taken by value, so the two settings are added to this call's own copy. They come
  // after the test's entries.
  land1_test::ProgramResult run(const std::string& program, std::vector<std::string> env) {
    env.push_back("LAND1_VIDEO=headless");
    env.push_back("LAND1_SCREENSHOT=" + shot);
    return land1_test::run_program(program, dir.string(), "", env);
  }

  // Must stay the first member: members are initialised in declaration order, and both paths below
  // are taken from it.
  land1_test::TempDir temp{"land1_widgets_"};
  fs::path dir = temp.path();
  std::string shot = temp.file("shot.png");
};

TEST_F(WidgetsExample, DrawsTheDocumentedPictureAndEndsOnItsOwn) {
  const auto r = run(LAND1_WIDGETS, {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/widgets.png"));
}

TEST_F(WidgetsExample, BeepsOnOtherKeysAndEndsOnQ) {
  const auto r = run(LAND1_WIDGETS, {"LAND1_KEYS=1:x,2:space,3:q"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/widgets.png"));
}

}  // namespace

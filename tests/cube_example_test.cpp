// The cube example: its view as keys and drags change it, and the program run headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "examples/cube/view.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/golden.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(CubeView, KeysAndDragsTurnAndMoveTheEye) {
  struct Case {
    int key, scan;
    View from, to;
  };
  const View start;  // 30 degrees across, no tilt, the eye 250 before the picture plane
  for (const Case& c : {
           Case{0, 77, start, {35, 0, 250}},    // right arrow
           Case{0, 75, start, {25, 0, 250}},    // left arrow
           Case{0, 72, start, {30, 5, 250}},    // up arrow
           Case{0, 80, start, {30, 355, 250}},  // down arrow: angles stay in 0..359
           Case{'d', 0, {355, 0, 250}, {0, 0, 250}}, Case{'a', 0, start, {25, 0, 250}},
           Case{'w', 0, start, {30, 5, 250}}, Case{'s', 0, start, {30, 355, 250}},
           Case{'+', 0, start, {30, 0, 275}},
           Case{'+', 0, {30, 0, 990}, {30, 0, 1000}},              // no farther than 1000
           Case{'-', 0, {30, 0, 60}, {30, 0, 50}},                 // no nearer than 50
           Case{'x', 0, start, start}, Case{0, 59, start, start},  // F1: nothing
       }) {
    SCOPED_TRACE("key " + std::to_string(c.key) + " scan " + std::to_string(c.scan));
    EXPECT_EQ(after_key(c.from, c.key, c.scan), c.to);
  }
  EXPECT_EQ(after_drag(start, 12, -7), (View{42, 353, 250}));
  EXPECT_EQ(after_drag(start, -750, 0), (View{0, 0, 250})) << "30 - 750 is -720: 0";
}

// A drag counts from where the button is first seen down to where it is seen up again; the
// pointer's moves with the button up turn nothing, a jump to where a press lands neither.
TEST(CubeView, ThePointerTurnsItFromThePressToTheRelease) {
  struct Sample {
    int16_t x, y;
    bool down;
    View after;
  };
  const View start;
  for (const auto& samples : std::vector<std::vector<Sample>>{
           {{10, 10, false, start}, {40, 20, false, start}},  // moves, no button
           {{10, 10, false, start},
            {60, 90, true, start},  // a finger lands far off
            {70, 95, true, {40, 5, 250}},
            {72, 95, false, {42, 5, 250}}},  // and lifts 2 further
           {{0, 0, true, start},
            {-3, 0, true, {27, 0, 250}},  // down from the start
            {-3, 0, false, {27, 0, 250}},
            {50, 50, false, {27, 0, 250}}},
       }) {
    Pointer last;
    View v = start;
    for (const Sample& s : samples) {
      SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y) + (s.down ? " down" : " up"));
      v = after_pointer(v, last, {s.x, s.y, s.down});
      EXPECT_EQ(v, s.after);
    }
  }
}

class CubeExample : public ::testing::Test {
 protected:
  // Runs the example headless with the key script; its screenshot's pixels.
  std::vector<uint8_t> run(const std::string& keys) {
    const std::string shot = temp.file("shot.png");
    std::vector<std::string> env = {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + shot};
    if (!keys.empty()) env.push_back("LAND1_KEYS=" + keys);
    const auto r = land1_test::run_program(LAND1_CUBE, temp.path().string(), "", env);
    EXPECT_EQ(r.status, 0) << keys;
    EXPECT_EQ(r.err, "") << keys;
    platform::Picture p;
    std::string error;
    EXPECT_TRUE(platform::read_png(shot, p, error)) << error;
    std::filesystem::remove(shot);
    return p.pixels;
  }

  land1_test::TempDir temp{"land1_cube_"};
};

TEST_F(CubeExample, DrawsItsGoldenPictureAndEndsByItself) {
  const std::string shot = temp.file("shot.png");
  const auto r = land1_test::run_program(LAND1_CUBE, temp.path().string(), "",
                                         {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + shot});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(
      land1_test::matches_golden(shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/cube.png"));
}

// Each key redraws the scene from the view alone, so undoing a key gives the first picture
// again exactly; q ends the program like Esc.
TEST_F(CubeExample, KeysTurnTheCubeAndUndoingThemRedrawsTheSamePicture) {
  const std::vector<uint8_t> first = run("");
  ASSERT_EQ(first.size(), 320u * 200u);
  const std::vector<uint8_t> turned = run("1:d");
  EXPECT_NE(turned, first);
  // Only the cube moved: the floor's nearest row and the help text stay.
  for (std::size_t at : {std::size_t(187 * 320), std::size_t(192 * 320)})
    EXPECT_TRUE(std::equal(first.begin() + long(at), first.begin() + long(at + 320),
                           turned.begin() + long(at)));
  EXPECT_EQ(run("1:d,2:a"), first);
  EXPECT_EQ(run("1:w,2:s,3:+,4:-"), first);
  EXPECT_NE(run("1:+"), first);
  EXPECT_EQ(run("1:q,2:d"), first) << "q ends before the d";
}

}  // namespace

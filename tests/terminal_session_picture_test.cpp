// What the terminal shows of a run: the landscape in colour cells at any pane size, and on a
// small pane the dialogue's text in a status row under the picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/golden.h"
#include "tests/support/program_copy.h"
#include "tests/terminal_session.h"

namespace land1_test {
namespace {

namespace fs = std::filesystem;

TEST_F(TerminalSession, WholeSessionDrawsTheLandscapeAndEndsOnQ) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  pane.type_line(program_line("LAND1_SPEED=max"));
  wait_for_dialogue(pane);
  EXPECT_EQ(pane.format("#{cursor_flag}"), "0");
  // LAND1 never resets the mouse driver: no mouse reports, text selects as usual.
  EXPECT_EQ(pane.format("#{mouse_any_flag}#{mouse_sgr_flag}"), "00");
  EXPECT_NE(pane.colored().find("\x1b[38;2;"), std::string::npos) << "24-bit colour";
  answer(pane);
  wait_for_landscape(pane, 40);
  wait_until_still(pane);
  // A resize redraws at the new size: the picture now reaches columns the old pane lacked.
  pane.resize(130, 46);
  EXPECT_TRUE(eventually([&] { return pane.lit_cells(23, 46, 100) > 20; })) << pane.colored();
  pane.keys({"Escape"});  // a lone Esc is the Esc key: it ends the program as q does
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0);
  pane.expect_restored();
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"));
}

TEST_F(TerminalSession, In256ColorsWithoutPaletteTheMessageShowsAfterTheEnd) {
  Pane pane(dir, 80, 24, "");
  ASSERT_TRUE(pane.started());
  // A copy of the program with no palette beside it or in its prefix.
  const std::string program = land1_test::copy_program(LAND1_PROGRAM, dir).string();
  pane.type_line(program_line("LAND1_SPEED=max", dir.string(), program));
  wait_for_dialogue(pane);
  EXPECT_EQ(pane.colored().find("\x1b[38;2;"), std::string::npos)
      << "no 24-bit colour without COLORTERM";
  EXPECT_EQ(pane.colored().find("Cannot"), std::string::npos) << "no text over the picture";
  pane.keys({"-l", "0"});
  pane.keys({"Enter", "C-d"});  // no magnets, then the end of input: the run is over at once
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0);
  pane.expect_restored();
  const std::string text = pane.text();
  const std::size_t message = text.find("Cannot open output file.\n");
  EXPECT_NE(message, std::string::npos) << text;
  EXPECT_LT(message, text.find("status=0")) << text;
}

TEST_F(TerminalSession, SmallTerminalShowsTheDialogueInAStatusRow) {
  Pane pane(dir, 80, 24, "truecolor");
  ASSERT_TRUE(pane.started());
  pane.type_line(program_line("LAND1_SPEED=max"));
  wait_for_dialogue(pane);
  pane.keys({"-l", "12"});
  // The bottom row, under the picture, holds the prompt and the answer as text.
  ASSERT_TRUE(eventually([&] { return pane.row(23).rfind("Numero di magneti (5): 12", 0) == 0; }))
      << pane.text();
  pane.keys({"Enter"});
  ASSERT_TRUE(eventually([&] { return pane.row(23).rfind("Forza dei magneti (10):", 0) == 0; }))
      << pane.text();
  pane.keys({"C-c"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 130);
  pane.expect_restored();
}

// Once per run the status row says what would show more, beside the prompt, until a key is
// typed.
TEST_F(TerminalSession, SmallTerminalSaysOnceWhatWouldShowMore) {
  Pane pane(dir, 80, 24, "");
  ASSERT_TRUE(pane.started());
  pane.type_line(program_line("LAND1_SPEED=max"));
  wait_for_dialogue(pane);
  const std::string hint = "larger shows more; outside tmux, pixel graphics";
  ASSERT_TRUE(eventually([&] {
    const std::string row = pane.row(23);
    return row.rfind("Numero di magneti (5): ", 0) == 0 && row.find(hint) == 80 - hint.size();
  })) << pane.text();
  pane.keys({"-l", "1"});
  ASSERT_TRUE(eventually([&] { return pane.row(23).rfind("Numero di magneti (5): 1", 0) == 0; }))
      << pane.text();
  EXPECT_EQ(pane.row(23).find(hint), std::string::npos) << "said once, gone once typed";
  pane.keys({"C-c"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 130);
}

// After the run the console's line ("Tempo : ") is gone under the landscape, which fills
// cells of that text row solid: the status row shows nothing, no picture read as text.
TEST_F(TerminalSession, SmallTerminalsStatusRowIsEmptyAfterTheRun) {
  Pane pane(dir, 80, 24, "truecolor");
  ASSERT_TRUE(pane.started());
  run_to_the_end(pane, 24);
  std::string bottom = pane.row(23);
  EXPECT_EQ(bottom.find("\xE2\x96"), std::string::npos) << "block characters: " << bottom;
  while (!bottom.empty() && bottom.back() == ' ') bottom.pop_back();
  EXPECT_EQ(bottom, "");
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0);
}

}  // namespace
}  // namespace land1_test

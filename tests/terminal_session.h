#pragma once
// The built program in a real terminal: a detached tmux pane on a private server, the keys
// typed with send-keys, the screen read back with capture-pane. Shared by the
// terminal_session_*_test.cpp files.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace land1_test {

// Runs argv with this process's environment, returns its standard output (empty when it
// fails); a minute at most.
std::string run(const std::vector<std::string>& argv, int* status = nullptr);

bool have_tmux();

// Polls `done` every 50 ms for up to `seconds`.
bool eventually(const std::function<bool()>& done, int seconds = 30);

// One cell of a pane captured with its colours.
struct PaneCell {
  std::string glyph;
  bool lit = false;  // a half block, block or space showing a colour other than black
};

// Reads capture-pane -e output: rows of cells with the colours in effect.
std::vector<std::vector<PaneCell>> parse_capture(const std::string& text);

// A tmux server of our own (its socket in a private folder) with one pane running sh.
class Pane {
 public:
  Pane(const std::filesystem::path& dir, int cols, int rows, const std::string& colorterm);
  ~Pane();

  bool started() const { return started_; }
  void keys(const std::vector<std::string>& keys);
  // A shell line typed in and entered.
  void type_line(const std::string& line);
  std::string text();
  // Row `n` (from 0) of the pane as text; empty when the pane has no such row.
  std::string row(int n);
  std::string colored();
  std::string format(const std::string& f);
  void resize(int cols, int rows);

  // Lit cells in rows [row0, row1) and columns from col0.
  int lit_cells(int row0, int row1, int col0 = 0);

  // The pane is a shell screen again, as before the program: no alternate screen, the
  // cursor shown, no mouse reports.
  void expect_restored();

  // The status that the shell line printed as "status=N", or -1 while there is none.
  int status();

 private:
  land1_test::TempDir socket_dir_;
  std::string socket_;
  bool started_ = false;
};

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override;

  // The shell line that runs the program from the source folder and prints its status.
  std::string program_line(const std::string& env, const std::string& where = LAND1_SOURCE_DIR,
                           const std::string& program = LAND1_PROGRAM);

  pid_t program_pid();

  // The program started and shows its dialogue screen (the prompt in coloured cells).
  void wait_for_dialogue(Pane& pane);

  // The landscape is being drawn: lit cells in the lower half of the screen.
  void wait_for_landscape(Pane& pane, int rows);

  // The run is over when the picture stays the same for a while.
  void wait_until_still(Pane& pane);

  void answer(Pane& pane);

  // A whole run at full speed, answered 5 10 5 5, until the picture (`rows` high) is still.
  void run_to_the_end(Pane& pane, int rows);

  land1_test::TempDir temp{"land1_tmux_"};
  std::filesystem::path dir = temp.path();
  std::string shot = temp.file("shot.png");
};

}  // namespace land1_test

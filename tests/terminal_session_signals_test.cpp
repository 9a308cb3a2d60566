// Signals during a run (ended, crashed, stopped and continued): the terminal's modes and
// screen come back as the shell had them, and a continued run draws its whole picture again.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/terminal_session.h"

namespace land1_test {
namespace {

namespace fs = std::filesystem;

TEST_F(TerminalSession, SignalsDuringTheRunRestoreTheTerminal) {
  struct Case {
    int sig;
    int status;  // -1: any failure status (a crash; a sanitizer may report it its own way)
  };
  for (const Case c : {Case{SIGTERM, 143}, Case{SIGINT, 130}, Case{SIGHUP, 0}, Case{SIGSEGV, -1},
                       Case{SIGABRT, -1}}) {
    SCOPED_TRACE(strsignal(c.sig));
    for (const char* f : {"pid", "before", "after"}) fs::remove(dir / f);
    Pane pane(dir, 100, 40, "truecolor");
    ASSERT_TRUE(pane.started());
    const std::string before = (dir / "before").string(), after = (dir / "after").string();
    pane.type_line("stty -a > " + before + "; " + program_line("") + "; stty -a > " + after);
    wait_for_dialogue(pane);
    answer(pane);
    wait_for_landscape(pane, 40);
    const pid_t pid = program_pid();
    ASSERT_GT(pid, 0);
    if (c.sig == SIGINT)
      pane.keys({"C-c"});  // as a user interrupts it
    else
      kill(pid, c.sig);
    ASSERT_TRUE(eventually(
        [&] { return pane.status() >= 0 && fs::exists(after) && fs::file_size(after) > 0; }, 10))
        << pane.text();
    if (c.status >= 0)
      EXPECT_EQ(pane.status(), c.status);
    else
      EXPECT_NE(pane.status(), 0) << pane.text();
    pane.expect_restored();
    std::ifstream b(before), a(after);
    const std::string sb((std::istreambuf_iterator<char>(b)), {}),
        sa((std::istreambuf_iterator<char>(a)), {});
    EXPECT_FALSE(sb.empty());
    EXPECT_EQ(sb, sa) << "stty -a before and after";
  }
}

TEST_F(TerminalSession, StopRestoresTheTerminalAndContinueRedrawsTheWholePicture) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  const std::string tty = pane.format("#{pane_tty}");
  ASSERT_FALSE(tty.empty());
  const auto modes = [&] { return run({"stty", "-a", "-F", tty}); };
  const std::string shell_modes = modes();
  ASSERT_FALSE(shell_modes.empty());
  pane.type_line(program_line("LAND1_SPEED=max"));
  wait_for_dialogue(pane);
  const std::string raw_modes = modes();
  EXPECT_NE(raw_modes, shell_modes);
  answer(pane);
  wait_for_landscape(pane, 40);
  wait_until_still(pane);
  // Which cells show a colour: the same picture, however a frame happened to encode it.
  const auto lit_map = [&] {
    std::vector<std::vector<bool>> map;
    for (const auto& row : parse_capture(pane.colored())) {
      map.emplace_back();
      for (const PaneCell& c : row) map.back().push_back(c.lit);
    }
    return map;
  };
  const auto picture = lit_map();
  const pid_t pid = program_pid();
  ASSERT_GT(pid, 0);

  kill(pid, SIGTSTP);  // as job control stops it
  ASSERT_TRUE(eventually([&] { return pane.format("#{alternate_on}") == "0"; }, 10))
      << pane.colored();
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  EXPECT_EQ(pane.format("#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_button_flag}"), "000");
  EXPECT_TRUE(eventually([&] { return modes() == shell_modes; }, 10)) << modes();
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 3 && stat >> field; ++i) {
  }
  EXPECT_EQ(field, "T") << "the program stopped";

  pane.type_line("fg");  // continued in the foreground
  ASSERT_TRUE(eventually([&] { return pane.format("#{alternate_on}") == "1"; }, 10)) << pane.text();
  EXPECT_TRUE(eventually([&] { return lit_map() == picture; }, 10))
      << "the whole picture is drawn again:\n"
      << pane.text();
  EXPECT_EQ(modes(), raw_modes);
  // LAND1 never resets the mouse driver: no mouse reports before the stop or after it.
  EXPECT_EQ(pane.format("#{mouse_any_flag}#{mouse_sgr_flag}"), "00");

  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.format("#{alternate_on}") == "0"; }, 10));
  EXPECT_TRUE(eventually([&] { return modes() == shell_modes; }, 10)) << modes();
  pane.expect_restored();
}

}  // namespace
}  // namespace land1_test

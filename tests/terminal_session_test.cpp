// The built program in a real terminal: a detached tmux pane on a private server, the keys
// typed with send-keys, the screen read back with capture-pane.

#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/child_process.h"
#include "tests/support/gif_reader.h"
#include "tests/support/golden.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs argv with this process's environment, returns its standard output (empty when it
// fails); a minute at most.
std::string run(const std::vector<std::string>& argv, int* status = nullptr) {
  land1_test::Launch launch;
  launch.argv = argv;
  launch.inherit_environment = true;
  launch.out = land1_test::Stream::pipe();
  land1_test::ChildProcess child(launch);
  std::string text, ignored;
  if (!child.communicate("", std::chrono::seconds(60), text, ignored)) child.kill(SIGKILL);
  const int st = child.wait();
  if (status) *status = st;
  return text;
}

bool have_tmux() {
  int status = -1;
  run({"tmux", "-V"}, &status);
  return status == 0;
}

// Polls `done` every 50 ms for up to `seconds`.
bool eventually(const std::function<bool()>& done, int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// One cell of a pane captured with its colours.
struct PaneCell {
  std::string glyph;
  bool lit = false;  // a half block, block or space showing a colour other than black
};

// Reads capture-pane -e output: rows of cells with the colours in effect.
std::vector<std::vector<PaneCell>> parse_capture(const std::string& text) {
  std::vector<std::vector<PaneCell>> rows(1);
  bool fg_color = false, bg_color = false;  // set to something other than default or black
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      rows.emplace_back();
      ++i;
    } else if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7E)) ++j;
      if (j < text.size() && text[j] == 'm') {
        std::vector<int> p;
        std::stringstream ss(text.substr(i + 2, j - i - 2));
        for (std::string part; std::getline(ss, part, ';');)
          p.push_back(part.empty() ? 0 : std::stoi(part));
        if (p.empty()) p.push_back(0);
        for (std::size_t k = 0; k < p.size(); ++k) {
          if (p[k] == 0)
            fg_color = bg_color = false;
          else if (p[k] == 39)
            fg_color = false;
          else if (p[k] == 49)
            bg_color = false;
          else if ((p[k] == 38 || p[k] == 48) && k + 1 < p.size()) {
            bool non_black = false;
            if (p[k + 1] == 2 && k + 4 < p.size()) {
              non_black = p[k + 2] + p[k + 3] + p[k + 4] > 0;
              (p[k] == 38 ? fg_color : bg_color) = non_black;
              k += 4;
            } else if (p[k + 1] == 5 && k + 2 < p.size()) {
              non_black = p[k + 2] != 0 && p[k + 2] != 16;
              (p[k] == 38 ? fg_color : bg_color) = non_black;
              k += 2;
            }
          } else if (p[k] >= 30 && p[k] <= 37)
            fg_color = p[k] != 30;
          else if (p[k] >= 40 && p[k] <= 47)
            bg_color = p[k] != 40;
        }
      }
      i = j + 1;
    } else {
      std::size_t n = 1;
      const auto b = uint8_t(text[i]);
      if (b >= 0xF0)
        n = 4;
      else if (b >= 0xE0)
        n = 3;
      else if (b >= 0xC0)
        n = 2;
      PaneCell c{text.substr(i, n)};
      if (c.glyph == " ")
        c.lit = bg_color;
      else if (c.glyph == "\u2580" || c.glyph == "\u2584")
        c.lit = fg_color || bg_color;
      else if (c.glyph == "\u2588")
        c.lit = fg_color;
      rows.back().push_back(c);
      i += n;
    }
  }
  return rows;
}

// A tmux server of our own (its socket in a private folder) with one pane running sh.
class Pane {
 public:
  Pane(const fs::path& dir, int cols, int rows, const std::string& colorterm)
      // A short path: socket names are limited to about 100 bytes. A fresh folder each time:
      // a stopping server may linger on its old socket.
      : socket_dir_("land1-tmux-", "/tmp"), socket_(socket_dir_.file("socket")) {
    const std::string shell = "env -i PATH=/usr/bin:/bin HOME=" + dir.string() +
                              " TERM=screen-256color COLORTERM=" + colorterm + " PS1='$ ' sh";
    int status = -1;
    run({"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d", "-x", std::to_string(cols),
         "-y", std::to_string(rows), "-s", "land1", shell},
        &status);
    started_ = status == 0;
  }
  ~Pane() { run({"tmux", "-S", socket_, "kill-server"}); }

  bool started() const { return started_; }
  void keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"tmux", "-S", socket_, "send-keys", "-t", "land1"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    run(argv);
  }
  // A shell line typed in and entered.
  void type_line(const std::string& line) {
    run({"tmux", "-S", socket_, "send-keys", "-t", "land1", "-l", line});
    keys({"Enter"});
  }
  std::string text() { return run({"tmux", "-S", socket_, "capture-pane", "-p", "-t", "land1"}); }
  // Row `n` (from 0) of the pane as text; empty when the pane has no such row.
  std::string row(int n) {
    std::stringstream lines(text());
    std::string line;
    for (int i = 0; i <= n; ++i)
      if (!std::getline(lines, line)) return "";
    return line;
  }
  std::string colored() {
    return run({"tmux", "-S", socket_, "capture-pane", "-p", "-e", "-N", "-t", "land1"});
  }
  std::string format(const std::string& f) {
    std::string v = run({"tmux", "-S", socket_, "display-message", "-p", "-t", "land1", f});
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
  void resize(int cols, int rows) {
    run({"tmux", "-S", socket_, "resize-window", "-t", "land1", "-x", std::to_string(cols), "-y",
         std::to_string(rows)});
  }

  // Lit cells in rows [row0, row1) and columns from col0.
  int lit_cells(int row0, int row1, int col0 = 0) {
    const auto rows = parse_capture(colored());
    int n = 0;
    for (int r = row0; r < row1 && r < int(rows.size()); ++r)
      for (int c = col0; c < int(rows[std::size_t(r)].size()); ++c)
        n += rows[std::size_t(r)][std::size_t(c)].lit;
    return n;
  }

  // The pane is a shell screen again, as before the program: no alternate screen, the
  // cursor shown, no mouse reports.
  void expect_restored() {
    EXPECT_EQ(format("#{alternate_on}"), "0");
    EXPECT_EQ(format("#{cursor_flag}"), "1");
    EXPECT_EQ(format("#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_button_flag}"), "000");
    EXPECT_EQ(text().find("\u2580"), std::string::npos) << text();
  }

  // The status that the shell line printed as "status=N", or -1 while there is none.
  int status() {
    // The typed line itself holds "status=$?": only a number counts.
    const std::string t = text();
    for (std::size_t at = t.rfind("status="); at != std::string::npos;
         at = at ? t.rfind("status=", at - 1) : std::string::npos)
      if (std::isdigit(uint8_t(t[at + 7]))) return std::atoi(t.c_str() + at + 7);
    return -1;
  }

 private:
  land1_test::TempDir socket_dir_;
  std::string socket_;
  bool started_ = false;
};

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }

  // The shell line that runs the program from the source folder and prints its status.
  std::string program_line(const std::string& env, const std::string& where = LAND1_SOURCE_DIR,
                           const std::string& program = LAND1_PROGRAM) {
    return "ulimit -c 0; cd " + where + " && sh -c 'echo $$ > " + (dir / "pid").string() +
           "; exec env LAND1_VIDEO=terminal LAND1_CLOCK=1000 LAND1_SCREENSHOT=" + shot + " " + env +
           " " + program + "'; echo status=$?";
  }

  pid_t program_pid() {
    std::ifstream in(dir / "pid");
    pid_t pid = 0;
    in >> pid;
    return pid;
  }

  // The program started and shows its dialogue screen (the prompt in coloured cells).
  void wait_for_dialogue(Pane& pane) {
    ASSERT_TRUE(eventually([&] {
      return pane.format("#{alternate_on}") == "1" && pane.lit_cells(0, 3) > 0;
    })) << pane.colored();
  }

  // The landscape is being drawn: lit cells in the lower half of the screen.
  void wait_for_landscape(Pane& pane, int rows) {
    ASSERT_TRUE(eventually([&] { return pane.lit_cells(rows / 2, rows) > 50; })) << pane.colored();
  }

  // The run is over when the picture stays the same for a while.
  void wait_until_still(Pane& pane) {
    std::string last;
    int same = 0;
    ASSERT_TRUE(eventually([&] {
      const std::string now = pane.colored();
      same = now == last ? same + 1 : 0;
      last = now;
      return same >= 10;
    }));
  }

  void answer(Pane& pane) {
    for (const char* a : {"5", "10", "5", "5"}) {
      pane.keys({"-l", a});
      pane.keys({"Enter"});
    }
  }

  land1_test::TempDir temp{"land1_tmux_"};
  fs::path dir = temp.path();
  std::string shot = temp.file("shot.png");
};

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
  fs::create_directory(dir / "bin");
  fs::copy_file(LAND1_PROGRAM, dir / "bin" / "land1");
  pane.type_line(program_line("LAND1_SPEED=max", dir.string(), (dir / "bin" / "land1").string()));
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

TEST_F(TerminalSession, AnswersFromAPipeKeysFromTheTerminal) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  pane.type_line("cd " + std::string(LAND1_SOURCE_DIR) +
                 " && printf '5 10 5 5\\n' | env LAND1_VIDEO=terminal LAND1_CLOCK=1000 "
                 "LAND1_SPEED=max LAND1_SCREENSHOT=" +
                 shot + " " + LAND1_PROGRAM + "; echo status=$?");
  wait_for_landscape(pane, 40);
  wait_until_still(pane);
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0);
  pane.expect_restored();
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"));
}

TEST_F(TerminalSession, RunTypedAndEndedByQReplaysHeadlessByteForByte) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  pane.type_line(program_line("LAND1_SPEED=max"));
  wait_for_dialogue(pane);
  answer(pane);
  wait_for_landscape(pane, 40);
  wait_until_still(pane);
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  ASSERT_EQ(pane.status(), 0);
  const std::string replayed = temp.file("replayed.png");
  const auto r = land1_test::run_program(
      LAND1_PROGRAM, LAND1_SOURCE_DIR, "",
      {"LAND1_VIDEO=headless", "LAND1_REPLAY=" + shot, "LAND1_SCREENSHOT=" + replayed});
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream a(shot, std::ios::binary), b(replayed, std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(a), {}};
  EXPECT_NE(original.find(" keys="), std::string::npos);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), original);
}

TEST_F(TerminalSession, KeyDuringTheRunEndsIt) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  pane.type_line(program_line(""));  // the default speed: the run takes seconds
  wait_for_dialogue(pane);
  answer(pane);
  wait_for_landscape(pane, 40);
  pane.keys({"-l", "x"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; }, 10)) << pane.text();
  EXPECT_EQ(pane.status(), 0);
  pane.expect_restored();
  platform::Picture early, full;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, early, error)) << error;
  ASSERT_TRUE(platform::read_png(std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png",
                                 full, error));
  EXPECT_NE(early.pixels, full.pixels) << "the run was cut short";
}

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

// After the run the console's line ("Tempo : ") is gone under the landscape, which fills
// cells of that text row solid: the status row shows nothing, no picture read as text.
TEST_F(TerminalSession, SmallTerminalsStatusRowIsEmptyAfterTheRun) {
  Pane pane(dir, 80, 24, "truecolor");
  ASSERT_TRUE(pane.started());
  pane.type_line(program_line("LAND1_SPEED=max"));
  wait_for_dialogue(pane);
  answer(pane);
  wait_for_landscape(pane, 24);
  wait_until_still(pane);
  std::string bottom = pane.row(23);
  EXPECT_EQ(bottom.find("\xE2\x96"), std::string::npos) << "block characters: " << bottom;
  while (!bottom.empty() && bottom.back() == ' ') bottom.pop_back();
  EXPECT_EQ(bottom, "");
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0);
}

#ifdef LAND1_PLOT
TEST_F(TerminalSession, MouseReportsOnlyOnceTheProgramResetsTheMouse) {
  Pane pane(dir, 80, 24, "truecolor");
  ASSERT_TRUE(pane.started());
  std::string line = program_line("LAND1_SPEED=2000");
  line.replace(line.find(LAND1_PROGRAM), std::string(LAND1_PROGRAM).size(), LAND1_PLOT);
  pane.type_line(line);
  // The plot example resets the mouse driver before it draws.
  ASSERT_TRUE(eventually([&] {
    return pane.format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}") == "111";
  })) << pane.text();
  pane.keys({"-l", "q"});  // a key while plotting ends it at once
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0);
  pane.expect_restored();
}
#endif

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

TEST_F(TerminalSession, HotKeysPauseTheRunChangeItsSpeedTakeAScreenshotAndSetTheTitle) {
  Pane pane(dir, 100, 40, "truecolor");
  ASSERT_TRUE(pane.started());
  const std::string before = pane.format("#{pane_title}");
  // From the temp folder, where the hot key's picture goes.
  pane.type_line(program_line("LAND1_SPEED=2000", dir.string()));
  wait_for_dialogue(pane);
  EXPECT_TRUE(eventually(
      [&] { return pane.format("#{pane_title}") == "LAND1 \u2014 waiting for a key"; }, 10))
      << pane.format("#{pane_title}");
  answer(pane);
  wait_for_landscape(pane, 40);
  EXPECT_TRUE(
      eventually([&] { return pane.format("#{pane_title}") == "LAND1 \u2014 2000 px/s"; }, 10))
      << pane.format("#{pane_title}");
  pane.keys({"C-F12"});
  EXPECT_TRUE(
      eventually([&] { return pane.format("#{pane_title}") == "LAND1 \u2014 4000 px/s"; }, 10))
      << pane.format("#{pane_title}");
  pane.keys({"M-p"});
  ASSERT_TRUE(eventually([&] { return pane.format("#{pane_title}") == "LAND1 \u2014 paused"; }, 10))
      << pane.format("#{pane_title}");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last frame is out
  const std::string paused = pane.colored();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(pane.colored(), paused) << "no pixel while paused";
  pane.keys({"M-p"});
  EXPECT_TRUE(eventually([&] { return pane.colored() != paused; }, 5)) << "the run goes on";
  for (int i = 0; i < 9; ++i) pane.keys({"C-F12"});  // up to full speed: the run ends at once
  EXPECT_TRUE(eventually(
      [&] { return pane.format("#{pane_title}") == "LAND1 \u2014 waiting for a key"; }, 10))
      << pane.format("#{pane_title}");
  pane.keys({"C-F5"});
  EXPECT_TRUE(eventually([&] { return fs::exists(dir / "land1-0001.png"); }, 10));
  EXPECT_NE(pane.format("#{pane_title}").find("land1-0001.png"), std::string::npos);
  pane.keys({"C-M-F5"});
  EXPECT_TRUE(eventually(
      [&] { return pane.format("#{pane_title}").find("recording") != std::string::npos; }, 10))
      << pane.format("#{pane_title}");
  pane.keys({"C-M-F5"});
  EXPECT_TRUE(eventually([&] { return fs::exists(dir / "land1-0001.gif"); }, 10));
  pane.keys({"-l", "q"});
  ASSERT_TRUE(eventually([&] { return pane.status() >= 0; })) << pane.text();
  EXPECT_EQ(pane.status(), 0) << "no hot key reached the program as a key";
  pane.expect_restored();
  EXPECT_EQ(pane.format("#{pane_title}"), before) << "the old title is back";
  platform::Picture taken, end;
  std::string error;
  ASSERT_TRUE(platform::read_png((dir / "land1-0001.png").string(), taken, error)) << error;
  ASSERT_TRUE(platform::read_png(shot, end, error)) << error;
  EXPECT_EQ(taken.pixels, end.pixels) << "what the screen showed";
  EXPECT_EQ(taken.palette, end.palette);
  land1_test::GifAnimation gif;
  ASSERT_TRUE(land1_test::read_gif((dir / "land1-0001.gif").string(), gif, error)) << error;
  ASSERT_FALSE(gif.frames.empty());
  std::vector<uint8_t> rgb;  // a recording is 4:3 by default
  const platform::Picture big = platform::scaled_picture(end, 2);
  for (uint8_t v : big.pixels)
    for (int c = 0; c < 3; ++c) rgb.push_back(big.palette[std::size_t(3 * v + c)]);
  EXPECT_EQ(gif.frames.back().rgb, rgb);
}

}  // namespace

/*
 * Runs a program inside a private tmux server and reads back what its terminal shows. Pane turns
 * its calls into tmux commands, sent through run() to a socket of its own, and parse_capture()
 * sorts the captured cells into lit and dark. TerminalSession builds the shell line that starts
 * the program, then follows it by polling the pane with eventually(): first the dialogue, then the
 * answers, the landscape and a picture that no longer changes.
 */
#include "tests/terminal_session.h"

#include <signal.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"

namespace land1_test {

namespace fs = std::filesystem;

// Only standard output is piped and returned. A command that takes over 60 seconds is killed and
// then waited for like any other. The status pointer may be null.
std::string run(const std::vector<std::string>& argv, int* status) {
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

bool eventually(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last try, for a condition that came true during the final sleep.
  return done();
}

// The colour flags change only at colour sequences, so they carry over from cell to cell and
// across line ends. Rows are added at each newline, so empty text gives one empty row and a final
// newline leaves an empty row at the end.
std::vector<std::vector<PaneCell>> parse_capture(const std::string& text) {
  std::vector<std::vector<PaneCell>> rows(1);
  bool fg_color = false, bg_color = false;  // set to something other than default or black
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      rows.emplace_back();
      ++i;
    } else if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      // A sequence ends at its first byte from 0x40 to 0x7E. Those not ending in m are skipped,
      // and one cut off by the end of the text ends the loop.
      std::size_t j = i + 2;
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7E)) ++j;
      if (j < text.size() && text[j] == 'm') {
        std::vector<int> p;
        std::stringstream ss(text.substr(i + 2, j - i - 2));
        for (std::string part; std::getline(ss, part, ';');)
          p.push_back(part.empty() ? 0 : std::stoi(part));
        // A sequence without numbers is a reset, the same as 0.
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
              // Steps over the colour's own numbers. In 38;2;0;0;200 the zeros would otherwise be
              // read as resets.
              k += 4;
            } else if (p[k + 1] == 5 && k + 2 < p.size()) {
              // Entries 0 and 16 of the 256-colour palette are both black.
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
      // The first byte of a UTF-8 character gives its length: the upper half block starts with E2,
      // so it takes 3 bytes.
      std::size_t n = 1;
      const auto b = uint8_t(text[i]);
      if (b >= 0xF0)
        n = 4;
      else if (b >= 0xE0)
        n = 3;
      else if (b >= 0xC0)
        n = 2;
      PaneCell c{text.substr(i, n)};
      // A space shows only the background, a half block both colours and a full block only the
      // foreground. Other glyphs keep the default of lit.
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

Pane::Pane(const fs::path& dir, int cols, int rows, const std::string& colorterm)
    // A short path: socket names are limited to about 100 bytes. A fresh folder each time:
    // a stopping server may linger on its old socket.
    : socket_dir_("land1-tmux-", "/tmp"), socket_(socket_dir_.file("socket")) {
  // env -i and the fixed prompt keep the caller's environment out of the shell, as /dev/null below
  // does for the user's tmux settings.
  const std::string shell = "env -i PATH=/usr/bin:/bin HOME=" + dir.string() +
                            " TERM=screen-256color COLORTERM=" + colorterm + " PS1='$ ' sh";
  int status = -1;
  run({"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d", "-x", std::to_string(cols),
       "-y", std::to_string(rows), "-s", "land1", shell},
      &status);
  started_ = status == 0;
}

// The server is stopped before the members go, so the socket's folder is removed after it.
Pane::~Pane() { run({"tmux", "-S", socket_, "kill-server"}); }

void Pane::keys(const std::vector<std::string>& keys) {
  std::vector<std::string> argv = {"tmux", "-S", socket_, "send-keys", "-t", "land1"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  run(argv);
}

// With -l tmux types the text as it stands instead of looking up key names, so Enter needs a call
// of its own.
void Pane::type_line(const std::string& line) {
  run({"tmux", "-S", socket_, "send-keys", "-t", "land1", "-l", line});
  keys({"Enter"});
}

std::string Pane::text() {
  return run({"tmux", "-S", socket_, "capture-pane", "-p", "-t", "land1"});
}

std::string Pane::row(int n) {
  std::stringstream lines(text());
  std::string line;
  for (int i = 0; i <= n; ++i)
    if (!std::getline(lines, line)) return "";
  return line;
}

// -e keeps the colour sequences and -N the trailing spaces, which lit_cells() counts when their
// background is coloured.
std::string Pane::colored() {
  return run({"tmux", "-S", socket_, "capture-pane", "-p", "-e", "-N", "-t", "land1"});
}

std::string Pane::format(const std::string& f) {
  std::string v = run({"tmux", "-S", socket_, "display-message", "-p", "-t", "land1", f});
  while (!v.empty() && v.back() == '\n') v.pop_back();
  return v;
}

void Pane::resize(int cols, int rows) {
  run({"tmux", "-S", socket_, "resize-window", "-t", "land1", "-x", std::to_string(cols), "-y",
       std::to_string(rows)});
}

// Counts from row0 up to but not including row1, and from col0 to the end of each row.
int Pane::lit_cells(int row0, int row1, int col0) {
  const auto rows = parse_capture(colored());
  int n = 0;
  for (int r = row0; r < row1 && r < int(rows.size()); ++r)
    for (int c = col0; c < int(rows[std::size_t(r)].size()); ++c)
      n += rows[std::size_t(r)][std::size_t(c)].lit;
  return n;
}

void Pane::expect_restored() {
  EXPECT_EQ(format("#{alternate_on}"), "0");
  EXPECT_EQ(format("#{cursor_flag}"), "1");
  EXPECT_EQ(format("#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_button_flag}"), "000");
  EXPECT_EQ(text().find("\u2580"), std::string::npos) << text();
}

int Pane::status() {
  // The typed line itself holds "status=$?": only a number counts.
  const std::string t = text();
  // Searches from the last match backwards, so the newest status wins. A match at 0 ends the
  // search, because at - 1 would wrap round and start again from the end.
  for (std::size_t at = t.rfind("status="); at != std::string::npos;
       at = at ? t.rfind("status=", at - 1) : std::string::npos)
    if (std::isdigit(uint8_t(t[at + 7]))) return std::atoi(t.c_str() + at + 7);
  return -1;
}

void TerminalSession::SetUp() {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
}

// The inner shell writes its own process id and then becomes the program through exec, so the id
// in the file is the program's.
std::string TerminalSession::program_line(const std::string& env, const std::string& where,
                                          const std::string& program) {
  return "ulimit -c 0; cd " + where + " && sh -c 'echo $$ > " + (dir / "pid").string() +
         "; exec env LAND1_VIDEO=terminal LAND1_CLOCK=1000 LAND1_SCREENSHOT=" + shot + " " + env +
         " " + program + "'; echo status=$?";
}

// Gives 0 while the file is missing or empty. Check for that before sending a signal, since kill()
// takes 0 as the whole process group.
pid_t TerminalSession::program_pid() {
  std::ifstream in(dir / "pid");
  pid_t pid = 0;
  in >> pid;
  return pid;
}

void TerminalSession::wait_for_dialogue(Pane& pane) {
  ASSERT_TRUE(eventually([&] {
    return pane.format("#{alternate_on}") == "1" && pane.lit_cells(0, 3) > 0;
  })) << pane.colored();
}

// Looks only at the lower half, so the dialogue in the top rows does not count.
void TerminalSession::wait_for_landscape(Pane& pane, int rows) {
  ASSERT_TRUE(eventually([&] { return pane.lit_cells(rows / 2, rows) > 50; })) << pane.colored();
}

// Needs ten captures in a row equal to the one before, about half a second at 50 ms a try; any
// change starts the count again.
void TerminalSession::wait_until_still(Pane& pane) {
  std::string last;
  int same = 0;
  ASSERT_TRUE(eventually([&] {
    const std::string now = pane.colored();
    same = now == last ? same + 1 : 0;
    last = now;
    return same >= 10;
  }));
}

void TerminalSession::answer(Pane& pane) {
  for (const char* a : {"5", "10", "5", "5"}) {
    pane.keys({"-l", a});
    pane.keys({"Enter"});
  }
}

// The order matters: the answers are typed only once the dialogue is up, and stillness is judged
// only after the landscape has appeared, or a waiting dialogue would pass for the end.
void TerminalSession::run_to_the_end(Pane& pane, int rows) {
  pane.type_line(program_line("LAND1_SPEED=max"));
  wait_for_dialogue(pane);
  answer(pane);
  wait_for_landscape(pane, rows);
  wait_until_still(pane);
}

}  // namespace land1_test

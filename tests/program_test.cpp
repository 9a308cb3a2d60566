// The built program, run as a process the way a user's script runs it.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/screenshot/screenshot.h"
#include "tests/support/child_process.h"
#include "tests/support/golden.h"
#include "tests/support/program_copy.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using land1_test::run_program;

const std::string kDialogue =
    "Numero di magneti (5): \nForza dei magneti (10): \nTempo di attivit\x85 (5): "
    "\nDistanza minima (5): Magnete : Tempo : ";

class Program : public ::testing::Test {
 protected:
  land1_test::ProgramResult run(const std::string& input, std::vector<std::string> env,
                                const std::string& where = LAND1_SOURCE_DIR) {
    env.push_back("LAND1_VIDEO=headless");
    env.push_back("LAND1_SCREENSHOT=" + shot);
    return run_program(program, where, input, env);
  }

  std::string program = LAND1_PROGRAM;
  land1_test::TempDir temp{"land1_program_"};
  fs::path dir = temp.path();
  std::string shot = temp.file("shot.png");
};

TEST_F(Program, DefaultAnswersDrawTheGoldenLandscape) {
  const auto r = run("5 10 5 5\n", {"LAND1_CLOCK=1000"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDialogue);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"));
}

TEST_F(Program, AnswersSettingDrawsTheGoldenLandscapeWithNoInput) {
  for (const char* answers : {"LAND1_ANSWERS=5 10 5 5", "LAND1_ANSWERS=5,10,5,5"}) {
    const auto r = run("", {"LAND1_CLOCK=1000", answers});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kDialogue);
    EXPECT_TRUE(land1_test::matches_golden(
        shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"))
        << answers;
  }
}

TEST_F(Program, KeyDuringTheRunEndsItWithStatus0AndAScreenshot) {
  const auto r = run("5 10 5 5\n", {"LAND1_CLOCK=1000", "LAND1_KEYS=3000:x"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDialogue);
  platform::Picture early, full;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, early, error)) << error;
  ASSERT_TRUE(platform::read_png(std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png",
                                 full, error));
  EXPECT_NE(early.pixels, full.pixels) << "the run was cut short";
}

TEST_F(Program, LettersLeaveAllValuesZeroAndNothingIsDrawn) {
  const auto r = run("abc\n", {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDialogue);
  platform::Picture p;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, p, error)) << error;
  for (uint8_t v : p.pixels) ASSERT_EQ(v, 0);
}

TEST_F(Program, ZeroDistanceRunsToTheEnd) {
  EXPECT_EQ(run("2 10 2 0\n", {"LAND1_CLOCK=5"}).status, 0);
  EXPECT_EQ(run("1 0 0\n", {"LAND1_CLOCK=5"}).status, 0) << "input ends: min_h stays 0";
}

TEST_F(Program, FromAnyFolderThePaletteBesideTheProgramIsUsed) {
  const auto r = run("5 10 5 5\n", {"LAND1_CLOCK=1000"}, dir.string());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"));
}

TEST_F(Program, APaletteHereThatIsNoFileIsPassedOverForTheOneBesideTheProgram) {
  // A folder gave a wrong picture, a pipe nobody writes to hung the start, /dev/zero was read.
  const fs::path here = dir / "here";
  for (const char* kind : {"folder", "pipe", "device"}) {
    fs::remove_all(here);
    fs::create_directory(here);
    const fs::path palette = here / "m_graph.pal";
    if (std::string(kind) == "folder") fs::create_directory(palette);
    if (std::string(kind) == "pipe") {
      ASSERT_EQ(::mkfifo(palette.c_str(), 0600), 0);
    }
    if (std::string(kind) == "device") fs::create_symlink("/dev/zero", palette);
    const auto r = run("5 10 5 5\n", {"LAND1_CLOCK=1000"}, here.string());
    EXPECT_EQ(r.status, 0) << kind;
    EXPECT_EQ(r.err, "") << kind;
    EXPECT_TRUE(land1_test::matches_golden(
        shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"))
        << kind;
  }
}

TEST_F(Program, MissingPaletteKeepsTheDefaultColors) {
  // A copy of the program with no palette beside it or in its prefix, run from an empty folder.
  fs::create_directories(dir / "work");
  program = land1_test::copy_program(LAND1_PROGRAM, dir).string();
  const auto r = run("1 10 0 5\n", {"LAND1_CLOCK=1"}, (dir / "work").string());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "Cannot open output file.\n");
  platform::Picture p;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, p, error)) << error;
  EXPECT_EQ(p.palette[3 * 15], 255) << "index 15 of the default palette is white";
  EXPECT_EQ(p.palette[3 * 1 + 2], 170);
}

TEST_F(Program, UnusableSettingEndsBeforeGraphicsWithStatus2) {
  for (const char* bad :
       {"LAND1_SPEED=fast", "LAND1_VIDEO=vga", "LAND1_KEYS=0:q", "LAND1_CLOCK=-1",
        "LAND1_TERMINAL=iterm"}) {
    const auto r = run("5 10 5 5\n", {bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.out, "") << bad;
    const std::string name = std::string(bad).substr(0, std::string(bad).find('='));
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(shot)) << "no screenshot when graphics never started";
  }
}

std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A misspelt setting would be ignored without a word: one line names the nearest, and the
// run is the same, status and picture.
TEST_F(Program, UnknownVariableIsOneLineNamingTheNearestSettingAndTheRunGoesOn) {
  struct Case {
    std::vector<std::string> env;
    std::string err;
  } cases[] = {
      {{"LAND1_SPED=max"}, "land1: LAND1_SPED is not a setting; did you mean LAND1_SPEED?\n"},
      {{"LAND1_clock=7", "LAND1_XYZZY="},
       "land1: LAND1_clock is not a setting; did you mean LAND1_CLOCK?\n"
       "land1: LAND1_XYZZY is not a setting (land1 --help lists them)\n"},
      {{"LAND1_LANES=scalar", "LAND1_UPDATE_GOLDEN=1", "LAND1_SPEED=max"}, ""},
  };
  for (Case& c : cases) {
    c.env.push_back("LAND1_CLOCK=1000");
    const auto r = run("5 10 5 5\n", c.env);
    EXPECT_EQ(r.status, 0) << c.err;
    EXPECT_EQ(r.out, kDialogue);
    // The environment's order is not ours to know.
    EXPECT_EQ(sorted_lines(r.err), sorted_lines(c.err));
    EXPECT_TRUE(land1_test::matches_golden(
        shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"));
  }
  // Beside a setting that cannot be used: both lines, and the refusal's status.
  const auto r = run("5 10 5 5\n", {"LAND1_SPED=max", "LAND1_SPEED=fast"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("land1: LAND1_SPED is not a setting; did you mean LAND1_SPEED?\n"
                        "land1: LAND1_SPEED=fast: not usable",
                        0),
            0u)
      << r.err;
}

TEST_F(Program, UnwritableCaptureIsOneEscapedLineAndStatus1) {
  // A path chosen to retitle the terminal the line is printed on.
  const std::string hostile = (dir / "missing" / "\x1b]2;PWNED\x07").string();
  const std::string shown = (dir / "missing" / "\\x1b]2;PWNED\\x07").string();
  struct Case {
    std::string screenshot, record, line;
  } cases[] = {
      {hostile + ".png", "", "land1: LAND1_SCREENSHOT: cannot write " + shown + ".png: "},
      // A recording's file is begun when the recording starts: refused there.
      {shot, hostile + ".gif", "land1: cannot record " + shown + ".gif: "},
  };
  for (const Case& c : cases) {
    shot = c.screenshot;
    const auto r =
        run("0\n", c.record.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{"LAND1_RECORD=" + c.record});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.substr(0, c.line.size()), c.line);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "raw bytes of the path printed";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(Program, HelpAndVersionPrintAndEndWithStatus0WithoutStarting) {
  const auto help = land1_test::run_command({program, "--help"}, dir.string(), "", {});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* part : {"Usage: land1", "LAND1_VIDEO", "LAND1_SPEED", "LAND1_CLOCK",
                           "LAND1_KEYS", "LAND1_SCREENSHOT", "LAND1_SCALE", "man 6 land1"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  const auto short_help = land1_test::run_command({program, "-h"}, dir.string(), "", {});
  EXPECT_EQ(short_help.status, 0) << short_help.err;
  EXPECT_EQ(short_help.out, help.out) << "-h is --help";
  EXPECT_EQ(short_help.err, "");
  const auto version = land1_test::run_command({program, "--version"}, dir.string(), "", {});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "land1 " LAND1_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(Program, AnyOtherArgumentIsAOneLineErrorWithStatus2) {
  const std::vector<std::vector<std::string>> cases = {
      {"-x"},       {"5"}, {""}, {"--"}, {"--help", "x"}, {"-h", "-h"}, {"--version", "--help"},
      {"bad\nline"}};
  for (auto args : cases) {
    args.insert(args.begin(), program);
    const auto r = land1_test::run_command(args, dir.string(), "5 10 5 5\n",
                                           {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + shot});
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_TRUE(r.err.starts_with("land1: ")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(shot)) << "the program did not start";
  }
}

TEST_F(Program, FarScriptedKeyEndsTheRunAtOnce) {
  const auto r = run("0 0 0 0\n", {"LAND1_KEYS=9223372036854775807:a"});
  EXPECT_EQ(r.status, 0) << "a headless run always ends by itself";
  EXPECT_EQ(r.out, kDialogue);
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The program on headless with these standard streams.
land1_test::Launch headless_launch(const std::vector<std::string>& extra, land1_test::Stream out,
                                   land1_test::Stream err) {
  land1_test::Launch l;
  l.argv = {LAND1_PROGRAM};
  l.directory = LAND1_SOURCE_DIR;
  std::vector<std::string> env = extra;
  env.push_back("LAND1_VIDEO=headless");
  l.environment = land1_test::clean_environment(env);
  l.in = land1_test::Stream::pipe();
  l.out = out;
  l.err = err;
  return l;
}

TEST_F(Program, OutputErrorIsReportedOnceAndEndsWithStatus1ClosedPipeQuietly) {
  const std::string err = temp.file("err.txt");
  {
    land1_test::ChildProcess p(headless_launch(
        {"LAND1_CLOCK=1"}, land1_test::Stream::file("/dev/full"), land1_test::Stream::file(err)));
    std::string out, ignored;
    ASSERT_TRUE(p.communicate("5 10 5 5\n", std::chrono::seconds(60), out, ignored));
    EXPECT_EQ(p.wait(), 1) << "the dialogue was lost";
  }
  EXPECT_EQ(file_text(err), "land1: cannot write standard output: No space left on device\n");
  {
    land1_test::ChildProcess p(headless_launch({"LAND1_CLOCK=1"}, land1_test::Stream::pipe(),
                                               land1_test::Stream::file(err)));
    p.close_output();  // as `| head -c0` does
    std::string out, ignored;
    ASSERT_TRUE(p.communicate("5 10 5 5\n", std::chrono::seconds(60), out, ignored));
    EXPECT_EQ(p.wait(), 0);
  }
  EXPECT_EQ(file_text(err), "") << "a closed pipe ends the output quietly";
}

TEST_F(Program, SignalDuringTheFinalWriteStillGivesItsStatus) {
  const std::string fifo = temp.file("shot.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const int sig : {SIGTERM, SIGINT}) {
    land1_test::ChildProcess p(headless_launch(
        {"LAND1_SCREENSHOT=" + fifo}, land1_test::Stream::pipe(), land1_test::Stream::null()));
    ASSERT_EQ(::write(p.input(), "0\n", 2), 2);
    p.close_input();
    // Standard output is flushed just before the screenshot: once it is all here, the program
    // waits for a reader of the pipe.
    std::string out;
    char buf[256];
    for (ssize_t n; out.size() < kDialogue.size() && (n = ::read(p.output(), buf, sizeof buf)) > 0;)
      out.append(buf, std::size_t(n));
    ASSERT_EQ(out, kDialogue);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    p.kill(sig);
    int status = -1;
    ASSERT_TRUE(p.wait(std::chrono::seconds(10), status)) << "the signal did not end the wait";
    EXPECT_EQ(status, 128 + sig);
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced by a file";
  }
}

TEST_F(Program, ScreenshotPastTheFileSizeLimitKeepsTheOldOne) {
  { std::ofstream(shot) << "the previous picture"; }
  const std::string err = temp.file("err.txt");
  land1_test::Launch l = headless_launch({"LAND1_CLOCK=1000", "LAND1_SCREENSHOT=" + shot},
                                         land1_test::Stream::null(), land1_test::Stream::file(err));
  // 2 KiB at most (the shell counts in blocks of 512 bytes): less than the landscape's PNG.
  l.argv = {"/bin/sh", "-c", "ulimit -f 4 && exec \"$0\"", LAND1_PROGRAM};
  land1_test::ChildProcess p(l);
  std::string out, ignored;
  ASSERT_TRUE(p.communicate("5 10 5 5\n", std::chrono::seconds(60), out, ignored));
  EXPECT_EQ(p.wait(), 1);
  EXPECT_EQ(file_text(shot), "the previous picture");
  EXPECT_EQ(file_text(err), "land1: LAND1_SCREENSHOT: cannot write " + shot + ": File too large\n");
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_TRUE(e.path() == shot || e.path() == err) << "left behind: " << e.path();
}

TEST_F(Program, OneFileForTheScreenshotAndTheRecordingIsRefusedBeforeGraphics) {
  fs::create_directory(dir / "sub");
  { std::ofstream(dir / "old.png") << "old"; }
  fs::create_symlink("old.png", dir / "link.png");
  struct Case {
    std::string screenshot, record;
  } cases[] = {
      {"run.gif", "run.gif"},
      {"./run.gif", "sub/../run.gif"},
      {(dir / "run.gif").string(), "run.gif"},
      {"link.png", "old.png"},
  };
  for (const Case& c : cases) {
    const auto r = run_program(
        program, dir.string(), "5 10 5 5\n",
        {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + c.screenshot, "LAND1_RECORD=" + c.record});
    EXPECT_EQ(r.status, 2) << c.screenshot << " " << c.record;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("LAND1_SCREENSHOT and LAND1_RECORD name the same file"), std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "run.gif"));
    EXPECT_EQ(file_text((dir / "old.png").string()), "old");
  }
}

TEST_F(Program, CapturesRefuseAPlantedLinkAndABlockDeviceLeavingBothAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as a second user and make a device";
  // A sticky folder all may write to, where nobody plants a link to a file of this user's.
  const fs::path shared = dir / "shared", home = dir / "home";
  ::chmod(dir.c_str(), 0755);
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  fs::create_directory(home);
  const std::string victim = (home / ".bashrc").string();
  { std::ofstream(victim) << "export PATH\n"; }
  const std::string planted = (shared / "shot.png").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(::symlink(victim.c_str(), planted.c_str()) == 0 ? 0 : 1);
  }
  int planted_status = -1;
  ::waitpid(pid, &planted_status, 0);
  ASSERT_EQ(planted_status, 0) << "nobody could not plant the link";
  // A node of the first loop device, so that a fault writes into nothing real.
  const std::string disk = (dir / "disk").string();
  if (::mknod(disk.c_str(), S_IFBLK | 0600, ::makedev(7, 0)) != 0)
    GTEST_SKIP() << "cannot make a device node here";
  shot = planted;
  const auto r = run("0\n", {"LAND1_RECORD=" + disk});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot record " + disk + ": a block device is not written to"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("land1: LAND1_SCREENSHOT: cannot write " + planted +
                       ": not following a link that another user made in a shared folder"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
  EXPECT_EQ(file_text(victim), "export PATH\n");
  EXPECT_TRUE(fs::is_symlink(planted));
  EXPECT_TRUE(fs::is_block_file(disk));
  EXPECT_EQ(std::distance(fs::directory_iterator(home), {}), 1) << "nothing beside the victim";
}

}  // namespace

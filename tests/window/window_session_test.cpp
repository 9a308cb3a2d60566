// The program in a real window on a private X server, typed into and closed with the desktop's
// own tools, as a user would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/display/window/picture_geometry.h"
#include "platform/font/font8x8.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/gif_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/window/process.h"
#include "tests/window/window_manager.h"
#include "tests/window/xvfb.h"

// For a program built with the sanitizers: leaks of system libraries only.
#define LAND1_LSAN_OPTIONS \
  "suppressions=" LAND1_SOURCE_DIR "/tests/lsan_suppressions.txt:print_suppressions=0"

namespace {

namespace fs = std::filesystem;
using land1_test::Process;

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;  // red, green, blue per pixel, row by row
};

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!land1_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed: no window tests";
    if (land1_test::shell_output("command -v xdotool").empty())
      GTEST_SKIP() << "xdotool is not installed: no window tests";
    xvfb = std::make_unique<land1_test::Xvfb>();
    ASSERT_TRUE(xvfb->running()) << "Xvfb did not start";
    ::setenv("DISPLAY", xvfb->display().c_str(), 1);  // for xdotool
  }
  void TearDown() override {
    program.reset();
    xvfb.reset();
  }

  // Starts the program in a window of zoom 2 (640 x 480) and waits for the window.
  void start(std::vector<std::string> env, const std::string& where = LAND1_SOURCE_DIR) {
    env.push_back("DISPLAY=" + xvfb->display());
    env.push_back("LAND1_VIDEO=window");
    env.push_back("LAND1_SCALE=2");
    env.push_back("LAND1_CLOCK=1000");
    env.push_back("LAND1_SCREENSHOT=" + shot);
    env.push_back("LSAN_OPTIONS=" LAND1_LSAN_OPTIONS);
    program = std::make_unique<Process>(LAND1_PROGRAM, where, env, (dir / "land1").string());
    window = land1_test::shell_output(
        "timeout 20 xdotool search --sync --onlyvisible --name '^LAND1( |$)' | head -n 1");
    ASSERT_FALSE(window.empty()) << "no window appeared; stderr: " << program->err();
  }

  void type(const std::string& text) {
    land1_test::shell_output("xdotool type --delay 20 '" + text + "'");
  }
  void key(const std::string& name) { land1_test::shell_output("xdotool key " + name); }
  void answer(const std::string& text) {
    type(text);
    key("Return");
  }

  Rgb grab() {
    Rgb picture;
    const std::string path = (dir / "grab.ppm").string();
    if (land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " grab " + window + " " + path +
                                 " && echo ok") != "ok")
      return picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> picture.width >> picture.height >> maxval;
    in.get();
    picture.bytes.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
    in.read(reinterpret_cast<char*>(picture.bytes.data()), std::streamsize(picture.bytes.size()));
    if (magic != "P6" || !in) picture = {};
    return picture;
  }

  // Waits until the window shows the same picture twice in a row, half a second apart.
  Rgb settled_picture(int seconds) {
    Rgb previous = grab();
    for (int i = 0; i < seconds * 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      Rgb now = grab();
      if (now.bytes == previous.bytes) return now;
      previous = std::move(now);
    }
    return {};
  }

  std::string title() { return land1_test::shell_output("xdotool getwindowname " + window); }

  // Polls the window's title every 50 ms for up to 10 s until it holds `part`.
  bool title_shows(const std::string& part) {
    for (int i = 0; i < 200; ++i) {
      if (title().find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  int finish(int seconds) {
    int status = -1;
    EXPECT_TRUE(program->wait(seconds * 1000, status)) << "the program did not end";
    return status;
  }

  std::unique_ptr<land1_test::Xvfb> xvfb;
  std::unique_ptr<Process> program;
  std::string window;
  land1_test::TempDir temp{"land1_window_"};
  fs::path dir = temp.path();
  std::string shot = temp.file("shot.png");
};

// Mismatching screen pixels when the window's picture, in `rect` of the window, is sampled
// back at the centre of each screen pixel and compared with the screenshot.
int mismatches(const Rgb& window, const platform::Rect& rect, const platform::Picture& screen) {
  int bad = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const int wx = rect.origin.x + (2 * x + 1) * rect.size.width / (2 * screen.width);
      const int wy = rect.origin.y + (2 * y + 1) * rect.size.height / (2 * screen.height);
      const uint8_t* got =
          &window.bytes[(std::size_t(wy) * std::size_t(window.width) + std::size_t(wx)) * 3];
      const uint8_t* want =
          &screen.palette[std::size_t(screen.pixels[std::size_t(y * screen.width + x)]) * 3];
      if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) ++bad;
    }
  return bad;
}

// Lit window pixels in columns [from, to).
int lit_pixels(const Rgb& picture, int from = 0, int to = 1 << 30) {
  int n = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = std::max(from, 0); x < std::min(to, picture.width); ++x) {
      const uint8_t* p =
          &picture.bytes[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
      n += p[0] || p[1] || p[2];
    }
  return n;
}

TEST_F(WindowSession, WholeSessionTypedInTheWindowShowsWhatVideoMemoryHolds) {
  start({});
  answer("5");
  answer("10");
  answer("5");
  answer("5");
  // At the default speed the run takes seconds: a second in, the picture is still growing.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Rgb early = grab();
  const Rgb done = settled_picture(60);
  ASSERT_EQ(done.width, 640);
  ASSERT_EQ(done.height, 480);
  EXPECT_LT(lit_pixels(early), lit_pixels(done));
  EXPECT_GT(lit_pixels(early), 0);

  // Made wider and lower: the picture keeps its aspect, centred between black borders, each
  // screen pixel still one flat colour.
  land1_test::shell_output("xdotool windowmove " + window + " 0 0 windowsize " + window +
                           " 900 400");
  const Rgb resized = settled_picture(10);
  ASSERT_EQ(resized.width, 900);
  ASSERT_EQ(resized.height, 400);
  const platform::Rect rect = platform::window::picture_rect({320, 240}, {900, 400});

  key("q");
  EXPECT_EQ(finish(10), 0);
  EXPECT_EQ(program->err(), "");
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  EXPECT_EQ(mismatches(done, {{0, 0}, {640, 480}}, screen), 0);
  EXPECT_EQ(mismatches(resized, rect, screen), 0);
  EXPECT_EQ(lit_pixels(resized, 0, rect.origin.x), 0);
  EXPECT_EQ(lit_pixels(resized, rect.origin.x + rect.size.width), 0);
}

TEST_F(WindowSession, KeyDuringALongRunEndsItAtOnce) {
  start({});
  answer("50");
  answer("10");
  answer("50");
  answer("5");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  key("x");
  // The run itself would take minutes at this speed.
  EXPECT_EQ(finish(5), 0);
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  // The run had begun: the screen was cleared and samples drawn.
  int drawn = 0;
  for (uint8_t v : screen.pixels) drawn += v != 0;
  EXPECT_GT(drawn, 0);
}

TEST_F(WindowSession, RunTypedAndEndedByAKeyMidRunReplaysHeadlessByteForByte) {
  start({});
  answer("5");
  answer("10");
  answer("5");
  answer("5");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  key("x");
  ASSERT_EQ(finish(5), 0);
  const std::string replayed = (dir / "replayed.png").string();
  const auto r = land1_test::run_program(
      LAND1_PROGRAM, LAND1_SOURCE_DIR, "",
      {"LAND1_VIDEO=headless", "LAND1_REPLAY=" + shot, "LAND1_SCREENSHOT=" + replayed});
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream a(shot, std::ios::binary), b(replayed, std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(a), {}};
  EXPECT_NE(original.find("answers=5,10,5,5 keys="), std::string::npos);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), original);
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
  const auto r = land1_test::run_program(
      LAND1_PROGRAM, dir.string(), "",
      {"LAND1_VIDEO=headless", "LAND1_REPLAY=" + taken, "LAND1_SCREENSHOT=" + replayed});
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream a(taken, std::ios::binary), b(replayed, std::ios::binary),
      c(shot, std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(a), {}};
  EXPECT_NE(original.find("answers=5,10,5,5 stop="), std::string::npos);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), original);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(c), {}), original) << "the run went on";
}

TEST_F(WindowSession, CloseButtonEndsTheProgramDuringTheDialogue) {
  start({});
  // Typed on an Italian keyboard: the accented letters echo as their code page glyphs.
  // (The layout has them all, so xdotool presses real keys and remaps nothing.)
  land1_test::shell_output("setxkbmap it");
  type("àèéìòù");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " close " + window);
  EXPECT_EQ(finish(5), 0);
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  const uint8_t expected[] = {133, 138, 130, 141, 149, 151};
  const int first = int(std::string("Numero di magneti (5): ").size());
  for (int i = 0; i < 6; ++i)
    for (int row = 0; row < 8; ++row)
      for (int bit = 0; bit < 8; ++bit) {
        const bool ink = platform::font8x8[expected[i]][std::size_t(row)] & (0x80 >> bit);
        const uint8_t v = screen.pixels[std::size_t(row * screen.width + (first + i) * 8 + bit)];
        ASSERT_EQ(v != 0, ink) << "character " << i << " row " << row << " bit " << bit;
      }
}

// Without a window manager nobody makes the window full screen: whatever it is, the picture
// is laid out for the window's real size, also after a second Alt+Enter.
TEST_F(WindowSession, FullScreenKeyWithoutAWindowManagerKeepsThePictureWhole) {
  start({"LAND1_SPEED=max"});
  answer("1");
  answer("1");
  answer("1");
  answer("1");
  const Rgb before = settled_picture(20);
  for (int toggle = 1; toggle <= 2; ++toggle) {
    SCOPED_TRACE("Alt+Enter " + std::to_string(toggle));
    key("alt+Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Rgb after = settled_picture(10);
    ASSERT_GT(after.width, 0);
    // The window covers the screen by itself, and the second key gives its place back.
    EXPECT_EQ(after.width, toggle == 1 ? 1024 : 640);
    EXPECT_EQ(after.height, toggle == 1 ? 768 : 480);
    const platform::Rect rect =
        platform::window::picture_rect({320, 240}, {after.width, after.height});
    // The screen as the program has it now: the settled picture before the key.
    ASSERT_EQ(before.width, 640);
    int bad = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const int wx = rect.origin.x + (2 * x + 1) * rect.size.width / 640;
        const int wy = rect.origin.y + (2 * y + 1) * rect.size.height / 400;
        const int bx = (2 * x + 1) * 640 / 640, by = (2 * y + 1) * 480 / 400;
        if (wx >= after.width || wy >= after.height) {
          ++bad;
          continue;
        }
        const uint8_t* got =
            &after.bytes[(std::size_t(wy) * std::size_t(after.width) + std::size_t(wx)) * 3];
        const uint8_t* want = &before.bytes[(std::size_t(by) * 640 + std::size_t(bx)) * 3];
        if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) ++bad;
      }
    EXPECT_EQ(bad, 0) << "window " << after.width << " x " << after.height;
  }
  key("Escape");
  EXPECT_EQ(finish(10), 0);
}

TEST_F(WindowSession, AScaleTooLargeForTheDesktopIsReducedWithOneLine) {
  start({"LAND1_SCALE=9"});  // 2880 x 2160 on a 1024 x 768 screen
  const Rgb picture = settled_picture(10);
  EXPECT_EQ(picture.width, 960);
  EXPECT_EQ(picture.height, 720);
  land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " close " + window);
  EXPECT_EQ(finish(5), 0);
  const std::string err = program->err();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("LAND1_SCALE=9"), std::string::npos) << err;
}

TEST_F(WindowSession, SquarePixelsAtWholeMultiplesOnly) {
  start({"LAND1_ASPECT=square", "LAND1_SPEED=max"});
  answer("1");
  answer("1");
  answer("1");
  answer("1");
  const Rgb whole = settled_picture(20);
  ASSERT_EQ(whole.width, 640);  // zoom 2 of 320 x 200
  ASSERT_EQ(whole.height, 400);
  land1_test::shell_output("xdotool windowmove " + window + " 0 0 windowsize " + window +
                           " 900 700");
  const Rgb resized = settled_picture(10);
  ASSERT_EQ(resized.width, 900);
  ASSERT_EQ(resized.height, 700);
  // Still zoom 2, centred: every screen pixel a 2 x 2 block, the same as before.
  int bad = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t* got = &resized.bytes[(std::size_t(y + 150) * 900 + std::size_t(x + 130)) * 3];
      const uint8_t* want = &whole.bytes[(std::size_t(y) * 640 + std::size_t(x)) * 3];
      bad += got[0] != want[0] || got[1] != want[1] || got[2] != want[2];
    }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(lit_pixels(resized, 0, 130), 0);
  key("Escape");
  EXPECT_EQ(finish(10), 0);
}

TEST_F(WindowSession, ALostDesktopIsOneLineAndACleanEnd) {
  start({});
  answer("5");
  xvfb.reset();  // the X server goes away under the program
  EXPECT_EQ(finish(5), 0);
  const std::string err = program->err();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("lost the connection to the desktop"), std::string::npos) << err;
  platform::Picture screen;
  std::string error;
  EXPECT_TRUE(platform::read_png(shot, screen, error)) << error;  // the exit path ran
}

TEST_F(WindowSession, CtrlCAndCtrlBreakEndTheProgramWithStatus130) {
  struct Case {
    const char* keys;
    bool during_run;
  } cases[] = {{"ctrl+c", false}, {"ctrl+Pause", false}, {"ctrl+c", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.during_run ? " during the run" : " at the dialogue"));
    start({});
    if (c.during_run) {
      answer("50");
      answer("10");
      answer("50");
      answer("5");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    } else {
      type("12");
    }
    key(c.keys);
    EXPECT_EQ(finish(5), 130);
    EXPECT_EQ(program->err(), "");
  }
}

TEST_F(WindowSession, TheLineEditorsCursorBlinksOverThePictureNeverInVideoMemory) {
  start({});
  type("12");
  // The cursor's cell follows "Numero di magneti (5): 12": column 25 of row 0, its bottom two
  // pixel rows; at zoom 2 (640 x 480) window columns 400-415, rows about 14-19.
  int shown = 0, dark = 0;
  for (int i = 0; i < 16; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(70));
    const Rgb now = grab();
    ASSERT_EQ(now.width, 640);
    int lit = 0;
    for (int y = 16; y <= 18; ++y)
      for (int x = 401; x <= 414; ++x) {
        const uint8_t* p = &now.bytes[std::size_t(y * 640 + x) * 3];
        lit += p[0] || p[1] || p[2];
      }
    (lit == 3 * 14 ? shown : dark) += 1;
    EXPECT_TRUE(lit == 0 || lit == 3 * 14) << lit;
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(dark, 0);
  land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " close " + window);
  EXPECT_EQ(finish(5), 0);
  platform::Picture screen;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, screen, error)) << error;
  for (int y = 6; y < 8; ++y)
    for (int x = 200; x < 208; ++x) EXPECT_EQ(screen.pixels[std::size_t(y * 320 + x)], 0);
}

TEST_F(WindowSession, WaitingAtTheExitLoopCostsAlmostNoProcessorTime) {
  start({"LAND1_SPEED=max"});
  answer("1");
  answer("1");
  answer("1");
  answer("1");
  settled_picture(20);
  const long before = program->cpu_ticks();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const long used = program->cpu_ticks() - before;
  // Under 2 % of one core over two seconds.
  EXPECT_LT(double(used) / double(::sysconf(_SC_CLK_TCK)), 0.02 * 2.0) << used << " ticks";
  key("Escape");
  EXPECT_EQ(finish(10), 0);
}

}  // namespace

namespace {

TEST(WindowWithoutDesktop, AskingForTheWindowEndsWithOneLineAndStatus2) {
  // No DISPLAY nor WAYLAND_DISPLAY in the program's clean environment.
  const auto r =
      land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, "5 10 5 5\n",
                              {"LAND1_VIDEO=window", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("LAND1_VIDEO"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// A desktop named in DISPLAY that does not answer: a display number with no server.
std::string silent_display() {
  for (int n = 97; n < 200; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
  return ":199";
}

TEST(WindowWithoutDesktop, ADesktopThatDoesNotAnswerIsNoWindow) {
  const std::string display = "DISPLAY=" + silent_display();
  // Asked for: the one line saying why, status 2, nothing shown nowhere.
  const auto asked =
      land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, "5 10 5 5\n",
                              {display, "LAND1_VIDEO=window", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS});
  EXPECT_EQ(asked.status, 2);
  EXPECT_EQ(std::count(asked.err.begin(), asked.err.end(), '\n'), 1) << asked.err;
  EXPECT_NE(asked.err.find("needs a desktop"), std::string::npos) << asked.err;
  EXPECT_NE(asked.err.find("a valid choice"), std::string::npos) << asked.err;
  EXPECT_EQ(asked.out, "");
  // The default choice goes on (here to headless: standard input is a pipe) and the run is
  // seen on standard output.
  const auto by_default =
      land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, "1 1 1 1\n",
                              {display, "LAND1_SPEED=max", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS});
  EXPECT_EQ(by_default.status, 0) << by_default.err;
  EXPECT_NE(by_default.out.find("Numero di magneti (5): "), std::string::npos);
}

}  // namespace

namespace {

TEST_F(WindowSession, HotKeysPauseTheRunChangeItsSpeedAndTakeWhatTheWindowShows) {
  start({"LAND1_SPEED=2000"}, dir.string());  // pictures go to the current folder
  answer("5");
  answer("10");
  answer("5");
  answer("5");
  ASSERT_TRUE(title_shows("LAND1 \u2014 2000 px/s")) << title();
  key("ctrl+F12");
  EXPECT_TRUE(title_shows("4000 px/s")) << title();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  key("alt+p");
  ASSERT_TRUE(title_shows("paused")) << title();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last frame is out
  const Rgb paused = grab();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(grab().bytes, paused.bytes) << "no pixel while paused";
  EXPECT_GT(lit_pixels(paused), 0);
  key("alt+p");
  EXPECT_TRUE(title_shows("4000 px/s")) << title();
  bool moved = false;
  for (int i = 0; i < 40 && !moved; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    moved = grab().bytes != paused.bytes;
  }
  EXPECT_TRUE(moved) << "the run goes on after the pause";
  for (int i = 0; i < 9; ++i) key("ctrl+F12");  // up to full speed: the run ends at once
  EXPECT_TRUE(title_shows("LAND1 \u2014 waiting for a key")) << title();
  const Rgb done = settled_picture(30);
  key("ctrl+F5");
  EXPECT_TRUE(title_shows("land1-0001.png")) << title();
  // The X server keeps Ctrl+Alt+F5 for itself (a switch to a console): the other form.
  key("ctrl+shift+F5");
  EXPECT_TRUE(title_shows("recording")) << title();
  key("ctrl+shift+F5");
  EXPECT_TRUE(title_shows("land1-0001.gif")) << title();
  key("q");
  EXPECT_EQ(finish(10), 0) << "no hot key reached the program as a key";
  platform::Picture taken;
  std::string error;
  ASSERT_TRUE(platform::read_png(temp.file("land1-0001.png"), taken, error)) << error;
  EXPECT_EQ(mismatches(done, {{0, 0}, {640, 480}}, taken), 0);
  land1_test::GifAnimation gif;
  ASSERT_TRUE(land1_test::read_gif(temp.file("land1-0001.gif"), gif, error)) << error;
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_EQ(gif.frames.back().delay_cs, 300);
}

}  // namespace

namespace {

// A desktop's window manager draws the title from _NET_WM_NAME, or WM_NAME without it: both
// read as written, whatever the locale the program starts in (xprop decodes them in a UTF-8
// locale of its own).
TEST_F(WindowSession, TitleReadsAsWrittenUnderAWindowManagerInAnyLocale) {
  using land1_test::WindowManager;
  if (!WindowManager::installed(WindowManager::Kind::openbox))
    GTEST_SKIP() << "openbox is not installed";
  if (land1_test::shell_output("command -v xprop").empty()) GTEST_SKIP() << "no xprop";
  WindowManager manager(xvfb->display(), WindowManager::Kind::openbox);
  ASSERT_TRUE(manager.running()) << "openbox did not start";
  const std::string written = "\"LAND1 \u2014 waiting for a key\"";
  for (const std::string locale : {"", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}) {
    SCOPED_TRACE(locale.empty() ? "no locale set" : locale);
    program.reset();
    // The window of the run before may outlive its program for a moment: not that one.
    for (int i = 0;
         i < 100 &&
         !land1_test::shell_output("xdotool search --name '^LAND1( |$)' 2>/dev/null").empty();
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    start(locale.empty() ? std::vector<std::string>{} : std::vector<std::string>{locale});
    ASSERT_TRUE(title_shows("waiting for a key"))
        << "window " << window << ": " << title() << "; stderr: " << program->err();
    const std::string xprop = "LC_ALL=C.UTF-8 xprop -id " + window + " ";
    EXPECT_EQ(land1_test::shell_output(xprop + "_NET_WM_NAME"),
              "_NET_WM_NAME(UTF8_STRING) = " + written);
    EXPECT_EQ(land1_test::shell_output(xprop + "WM_NAME"), "WM_NAME(UTF8_STRING) = " + written);
    // Managed: the window manager has put a frame around it.
    EXPECT_NE(land1_test::shell_output(xprop + "_NET_FRAME_EXTENTS").find("CARDINAL"),
              std::string::npos);
  }
}

}  // namespace

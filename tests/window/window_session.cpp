#include "tests/window/window_session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/x_screen.h"
#include "tests/window/window_search.h"

namespace land1_test {

void WindowSession::SetUp() {
  if (!land1_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed: no window tests";
  if (land1_test::shell_output("command -v xdotool").empty())
    GTEST_SKIP() << "xdotool is not installed: no window tests";
  xvfb = std::make_unique<land1_test::Xvfb>();
  ASSERT_TRUE(xvfb->running()) << "Xvfb did not start";
  ::setenv("DISPLAY", xvfb->display().c_str(), 1);  // for xdotool
}

void WindowSession::TearDown() {
  program.reset();
  xvfb.reset();
}

void WindowSession::start(std::vector<std::string> env, const std::string& where) {
  env.push_back("DISPLAY=" + xvfb->display());
  env.push_back("LAND1_VIDEO=window");
  env.push_back("LAND1_SCALE=2");
  env.push_back("LAND1_CLOCK=1000");
  env.push_back("LAND1_SCREENSHOT=" + shot);
  env.push_back("LSAN_OPTIONS=" LAND1_LSAN_OPTIONS);
  program = std::make_unique<Process>(LAND1_PROGRAM, where, env, (dir / "land1").string());
  window = land1_test::find_window("--onlyvisible --name '^LAND1( |$)'");
  ASSERT_FALSE(window.empty()) << "no window appeared; stderr: " << program->err();
}

void WindowSession::type(const std::string& text) {
  land1_test::shell_output("xdotool type --delay 20 '" + text + "'");
}

void WindowSession::key(const std::string& name) {
  land1_test::shell_output("xdotool key " + name);
}

void WindowSession::answer(const std::string& text) {
  type(text);
  key("Return");
}

void WindowSession::answer_all(const std::vector<std::string>& answers) {
  for (const std::string& a : answers) answer(a);
}

Rgb WindowSession::grab() {
  Rgb picture;
  const std::string path = (dir / "grab.ppm").string();
  if (land1_test::shell_output(std::string(LAND1_X_WINDOW_TOOL) + " grab " + window + " " + path +
                               " && echo ok") != "ok")
    return picture;
  const XScreen file = read_ppm(path);
  picture.width = file.width;
  picture.height = file.height;
  picture.bytes.assign(file.bytes.begin(), file.bytes.end());
  return picture;
}

Rgb WindowSession::settled_picture(int seconds) {
  Rgb previous = grab();
  for (int i = 0; i < seconds * 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Rgb now = grab();
    if (now.bytes == previous.bytes) return now;
    previous = std::move(now);
  }
  return {};
}

std::string WindowSession::title() {
  return land1_test::shell_output("xdotool getwindowname " + window);
}

bool WindowSession::title_shows(const std::string& part) {
  for (int i = 0; i < 200; ++i) {
    if (title().find(part) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int WindowSession::finish(int seconds) {
  int status = -1;
  EXPECT_TRUE(program->wait(seconds * 1000, status)) << "the program did not end";
  return status;
}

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

int lit_pixels(const Rgb& picture, int from, int to) {
  int n = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = std::max(from, 0); x < std::min(to, picture.width); ++x) {
      const uint8_t* p =
          &picture.bytes[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
      n += p[0] || p[1] || p[2];
    }
  return n;
}

}  // namespace land1_test

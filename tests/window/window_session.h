#pragma once
// The program in a real window on a private X server, typed into and closed with the desktop's
// own tools, as a user would. Shared by the window_session_*_test.cpp files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/window/picture_geometry.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/temp_dir.h"
#include "tests/window/process.h"
#include "tests/window/xvfb.h"

// For a program built with the sanitizers: leaks of system libraries only.
#define LAND1_LSAN_OPTIONS \
  "suppressions=" LAND1_SOURCE_DIR "/tests/lsan_suppressions.txt:print_suppressions=0"

namespace land1_test {

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;  // red, green, blue per pixel, row by row
};

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program in a window of zoom 2 (640 x 480) and waits for the window.
  void start(std::vector<std::string> env, const std::string& where = LAND1_SOURCE_DIR);

  void type(const std::string& text);
  void key(const std::string& name);
  void answer(const std::string& text);
  // Each of `answers` typed and entered in turn.
  void answer_all(const std::vector<std::string>& answers);

  Rgb grab();

  // Waits until the window shows the same picture twice in a row, half a second apart.
  Rgb settled_picture(int seconds);

  std::string title();

  // Polls the window's title every 50 ms for up to 10 s until it holds `part`.
  bool title_shows(const std::string& part);

  int finish(int seconds);

  std::unique_ptr<land1_test::Xvfb> xvfb;
  std::unique_ptr<Process> program;
  std::string window;
  land1_test::TempDir temp{"land1_window_"};
  std::filesystem::path dir = temp.path();
  std::string shot = temp.file("shot.png");
};

// Mismatching screen pixels when the window's picture, in `rect` of the window, is sampled
// back at the centre of each screen pixel and compared with the screenshot.
int mismatches(const Rgb& window, const platform::Rect& rect, const platform::Picture& screen);

// Lit window pixels in columns [from, to).
int lit_pixels(const Rgb& picture, int from = 0, int to = 1 << 30);

}  // namespace land1_test

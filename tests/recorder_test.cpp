// The recording: its clock, its frames as a GIF decoder sees them, and the pieces around it
// (capture scale, the title, the hot keys' speeds and file names).

#include "platform/recorder/recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/graphics_library.h"
#include "platform/machine/host.h"
#include "platform/machine/machine.h"
#include "platform/runtime/capture_names.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/speed_steps.h"
#include "platform/runtime/title.h"
#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"
#include "platform/test_access/test_access.h"
#include "tests/support/gif_reader.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::EmulatedTime;
using platform::Recorder;

// The screen as a viewer shows it: each pixel through the colour registers, 8 bits a level.
std::vector<uint8_t> screen_rgb(const platform::Picture& p) {
  std::vector<uint8_t> rgb;
  for (uint8_t v : p.pixels)
    for (int c = 0; c < 3; ++c) rgb.push_back(p.palette[std::size_t(3 * v + c)]);
  return rgb;
}

TEST(EmulatedTime, PixelsDelaysAndWaitsCountAsOnThePc) {
  struct Case {
    uint64_t pixels, speed, us;
  } cases[] = {
      {20000, 20000, 1000000}, {20000, 0, 1000000},  // full speed counts as 20000
      {625, 625, 1000000},     {1, 3, 333333},      {1000000, 1000000000000ULL, 1},
  };
  for (const Case& c : cases) {
    EmulatedTime t;
    t.pixels(7, c.speed);  // where counting starts
    t.pixels(7 + c.pixels, c.speed);
    EXPECT_EQ(t.microseconds(), c.us) << c.pixels << " at " << c.speed;
  }
  // Single pixels one by one leave no rounding behind: 3 at a time, 10000 times.
  EmulatedTime t;
  t.pixels(0, 20000);
  for (uint64_t n = 1; n <= 10000; ++n) t.pixels(3 * n, 20000);
  EXPECT_EQ(t.microseconds(), 1500000u);
  // One wait for a key counts its real length up to 2 s in all; a draw starts a new one.
  EmulatedTime w;
  w.waited(1500000, 5);
  w.waited(1000000, 5);
  EXPECT_EQ(w.microseconds(), 2000000u);
  w.waited(700000, 6);
  w.add(300000);
  EXPECT_EQ(w.microseconds(), 3000000u);
}

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::test_access::start_machine(0); }

  void draw(int x, int y, uint8_t v) {
    platform::test_access::set_pixel(x, y, v);
    ++draws;
  }
  void offer_at(uint64_t ms) {
    recorder.time().add(ms * 1000 - recorder.time().microseconds());
    recorder.offer(platform::machine.frame(), draws);
  }
  bool start(int scale, std::string& error) {
    file = std::fopen(path.c_str(), "wb");
    return file && recorder.start(file, platform::machine.frame(), scale, error);
  }
  land1_test::GifAnimation finish() {
    std::string error;
    EXPECT_TRUE(recorder.finish(platform::machine.frame(), error)) << error;
    std::fclose(file);
    land1_test::GifAnimation gif;
    EXPECT_TRUE(land1_test::read_gif(path, gif, error)) << error;
    return gif;
  }

  land1_test::TempDir dir{"land1_rec_"};
  std::string path = dir.file("run.gif");
  std::FILE* file = nullptr;
  Recorder recorder;
  uint64_t draws = 0;
};

TEST_F(RecorderTest, FramesAreTheChangedRectanglesOnTheEmulatedTime) {
  std::string error;
  ASSERT_TRUE(start(0, error)) << error;
  draw(10, 20, 5);
  offer_at(10);  // too soon after the first frame: no frame
  offer_at(25);
  draw(30, 40, 6);
  draw(12, 41, 6);
  offer_at(45);
  ++draws;  // a draw that changed nothing on the screen: no frame
  offer_at(70);
  platform::set_dac(5, 63, 0, 0);  // a new colour: the pixel that shows it
  ++draws;
  offer_at(90);
  draw(300, 150, 5);
  offer_at(95);  // the end comes 5 ms after the last frame: its spacing is kept
  const auto gif = finish();

  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 200);
  EXPECT_EQ(gif.aspect_byte, 38) << "5:6 pixels: (38 + 15) / 64";
  EXPECT_TRUE(gif.loops);
  struct Frame {
    int left, top, width, height, delay_cs;
    bool local;
  } expected[] = {
      {0, 0, 320, 200, 2, false}, {10, 20, 1, 1, 2, false},     {12, 40, 19, 2, 5, false},
      {10, 20, 1, 1, 2, false},   {300, 150, 1, 1, 300, false},
  };
  ASSERT_EQ(gif.frames.size(), std::size(expected));
  for (std::size_t i = 0; i < gif.frames.size(); ++i) {
    const auto& f = gif.frames[i];
    const Frame& e = expected[i];
    EXPECT_EQ(std::tuple(f.left, f.top, f.width, f.height, f.delay_cs, f.local_palette),
              std::tuple(e.left, e.top, e.width, e.height, e.delay_cs, e.local))
        << "frame " << i;
  }
  EXPECT_EQ(gif.frames.back().rgb, screen_rgb(platform::capture_picture()));
}

TEST_F(RecorderTest, ColoursChangedAndChangedBackGiveALocalTableThenTheGlobalOne) {
  // 256 registers of 256 colours on the screen fill the global table: 256 new colours need a
  // table of their own, and the frame back on the first colours has none (the table before it
  // must not be lost: a sanitized build reports it).
  const auto paint = [](uint8_t blue) {
    for (int i = 0; i < 256; ++i)
      platform::set_dac(uint8_t(i), uint8_t(i & 63), uint8_t(i >> 6), blue);
  };
  paint(0);
  for (int i = 0; i < 256; ++i) platform::test_access::set_pixel(i, 0, uint8_t(i));
  std::string error;
  ASSERT_TRUE(start(0, error)) << error;
  paint(63);
  ++draws;
  offer_at(30);
  paint(0);
  ++draws;
  offer_at(60);
  const auto gif = finish();
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_FALSE(gif.frames[0].local_palette);
  EXPECT_TRUE(gif.frames[1].local_palette);
  EXPECT_FALSE(gif.frames[2].local_palette);
  EXPECT_EQ(gif.frames[2].rgb, gif.frames[0].rgb);
  EXPECT_NE(gif.frames[1].rgb, gif.frames[0].rgb);
}

TEST_F(RecorderTest, CaptureScaleGivesTheFourThirdsSizeAtSquarePixels) {
  std::string error;
  ASSERT_TRUE(start(2, error)) << error;
  draw(10, 20, 9);
  platform::set_dac(9, 10, 20, 30);
  offer_at(30);
  const auto gif = finish();
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 480);
  EXPECT_EQ(gif.aspect_byte, 0);
  const platform::Picture big = platform::scaled_picture(platform::capture_picture(), 2);
  ASSERT_EQ(big.width, 640);
  ASSERT_EQ(big.height, 480);
  EXPECT_EQ(gif.frames.back().rgb, screen_rgb(big));
  // Rows 48 to 50 of 480 show row 20 of 200; columns 20 and 21 show column 10.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(big.pixels[std::size_t(y * 640 + x)], (x / 2 == 10 && y * 200 / 480 == 20) ? 9 : 0)
          << x << "," << y;
  EXPECT_EQ(platform::capture_size({640, 480}, 3), (platform::Size{1920, 1440}));
  // Unset, a recording is 640 x 480 in either mode and a screenshot exact; a setting holds
  // for both.
  using platform::kDefaultCaptureScale;
  EXPECT_EQ(platform::recording_scale(kDefaultCaptureScale, {320, 200}), 2);
  EXPECT_EQ(platform::recording_scale(kDefaultCaptureScale, {640, 480}), 1);
  EXPECT_EQ(platform::screenshot_scale(kDefaultCaptureScale), 0);
  for (int setting : {0, 1, 3})
    EXPECT_EQ(std::pair(platform::recording_scale(setting, {320, 200}),
                        platform::screenshot_scale(setting)),
              std::pair(setting, setting));
  EXPECT_EQ(platform::capture_size({320, 200}, 0), (platform::Size{320, 200}));
}

TEST(Recording, RuntimeRecordsAPaletteChangeAndEndsWithTheScreenshot) {
  const land1_test::TempDir dir("land1_rec_");
  platform::Settings s;
  s.video = "headless";
  s.record = dir.file("run.gif");
  s.screenshot = dir.file("shot.png");
  ASSERT_TRUE(platform::test_access::start_machine_on(s));
  platform::test_access::start_graphics(0);
  for (int x = 0; x < 100; ++x) platform::putpixel(x, 50, 3);  // 5 ms of pixels
  platform::host().delay(40);
  platform::setrgbpalette(3, 63, 63, 0);
  platform::host().delay(100);
  for (int x = 0; x < 2000; ++x) platform::putpixel(x % 320, 60 + x / 320, 4);  // 100 ms
  platform::stop_runtime();

  land1_test::GifAnimation gif;
  std::string error;
  ASSERT_TRUE(land1_test::read_gif(s.record, gif, error)) << error;
  ASSERT_GE(gif.frames.size(), 4u);
  int sum = 0, locals = 0;
  for (const auto& f : gif.frames) {
    sum += f.delay_cs;
    locals += f.local_palette;
    EXPECT_GE(f.delay_cs, 2);
  }
  // In hundredths: 100 pixels, 40 ms, 100 ms, 2000 pixels; the end up to a frame later.
  EXPECT_GE(sum - 300, 24);
  EXPECT_LE(sum - 300, 27);
  EXPECT_EQ(gif.frames[0].delay_cs, 2) << "the line, seen at 5 ms, shows from 20 ms";
  EXPECT_EQ(locals, 0) << "the new colour joins the global table";
  platform::Picture shot;
  ASSERT_TRUE(platform::read_png(s.screenshot, shot, error)) << error;
  // A recording is 4:3 by default, the screenshot exact.
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 480);
  EXPECT_EQ(gif.frames.back().rgb, screen_rgb(platform::scaled_picture(shot, 2)));
}

TEST(Title, SaysTheProgramAndWhatThePcDoes) {
  using platform::TitleState;
  struct Case {
    TitleState state;
    const char* text;
  } cases[] = {
      {{false, false, false, 20000, "", 0, 0, ""}, "LAND1 \u2014 20000 px/s"},
      {{false, false, false, 0, "", 0, 0, ""}, "LAND1 \u2014 full speed"},
      {{false, true, false, 20000, "", 0, 0, ""}, "LAND1 \u2014 waiting for a key"},
      {{true, true, true, 20000, "", 0, 0, ""}, "LAND1 \u2014 paused \u2014 recording"},
      {{false, false, true, 625, "land1-0002.gif", 0, 0, ""},
       "LAND1 \u2014 625 px/s \u2014 recording \u2014 land1-0002.gif"},
      {{false, false, false, 5, "a\x1b]0;x\x07.png", 0, 0, ""},
       "LAND1 \u2014 5 px/s \u2014 a]0;x.png"},
      // The dialogue's wait says which answer; the end's says how to end.
      {{false, true, false, 20000, "", 2, 4, ""}, "LAND1 \u2014 asking answer 2 of 4"},
      {{false, true, false, 20000, "", 5, 4, ""}, "LAND1 \u2014 asking answer 5"},
      {{false, true, false, 20000, "", 1, 0, ""}, "LAND1 \u2014 asking answer 1"},
      {{false, true, false, 20000, "", 0, 4, "Esc or q"},
       "LAND1 \u2014 finished: Esc or q ends it"},
      {{true, true, false, 20000, "", 2, 4, ""}, "LAND1 \u2014 paused"},
      {{false, false, false, 20000, "", 0, 4, "Esc or q"}, "LAND1 \u2014 20000 px/s"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::title_text("LAND1", c.state), c.text);
  // A program's name with C1 controls, raw or in UTF-8 (ST, CSI), cannot end the title early.
  EXPECT_EQ(platform::title_text("x\x9c\x9b"
                                 "2J\xc2\x9c\xc2\x9b\xc2\xa0\xe2\x80",
                                 {}),
            "x2J\u00a0 \u2014 full speed");
  EXPECT_EQ(platform::without_controls("\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xff\xc3\xa8"),
            "\u00e8")
      << "overlong forms, surrogates and bytes beyond U+10FFFF are no characters";
}

TEST(SpeedSteps, HalveToSlowestAndDoubleToFullSpeed) {
  struct Case {
    uint64_t speed, slower, faster;
  } cases[] = {
      {20000, 10000, 40000}, {1250, 625, 2500}, {625, 625, 1250},     {1000, 625, 2000},
      {100, 100, 200},       {0, 1280000, 0},   {1280000, 640000, 0}, {700000, 350000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::slower_speed(c.speed), c.slower) << c.speed;
    EXPECT_EQ(platform::faster_speed(c.speed), c.faster) << c.speed;
  }
}

TEST(CaptureNames, NextFreeNumberPerKind) {
  const land1_test::TempDir dir("land1_names_");
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(platform::next_free_name("png"), "land1-0001.png");
  std::ofstream(dir.file("land1-0001.png")) << "x";
  std::ofstream(dir.file("land1-0002.png")) << "x";
  std::ofstream(dir.file("land1-0004.png")) << "x";
  EXPECT_EQ(platform::next_free_name("png"), "land1-0003.png");
  EXPECT_EQ(platform::next_free_name("gif"), "land1-0001.gif");
  std::filesystem::current_path(here);
}

}  // namespace

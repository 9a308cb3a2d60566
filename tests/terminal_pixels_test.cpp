// The terminal's pixel modes without a terminal: what the terminal's answers mean, which mode
// follows, where the picture goes, and the kitty and sixel streams decoded back into pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/terminal/deflate.h"
#include "platform/display/terminal/input_decoder.h"
#include "platform/display/terminal/kitty_encoder.h"
#include "platform/display/terminal/picture_choice.h"
#include "platform/display/terminal/pixel_layout.h"
#include "platform/display/terminal/sixel_encoder.h"
#include "platform/display/terminal/sixel_picture.h"
#include "platform/display/terminal/terminal_probe.h"
#include "platform/screenshot/capture_scale.h"
#include "tests/support/pixel_terminal.h"
#include "tests/support/terminal_answers.h"

namespace {

using namespace platform::terminal;
using platform::Picture;
using platform::Size;

using land1_test::kKittyAnswers;
using land1_test::kXtermSixelAnswers;

TEST(TerminalProbe, AnswersOfEachKindOfTerminal) {
  struct Case {
    const char* name;
    std::string bytes;
    bool complete, kitty, sixel;
    int registers;
    Size cell, area;
  };
  const std::vector<Case> cases = {
      {"kitty", kKittyAnswers, true, true, false, 256, {10, 20}, {1600, 1000}},
      {"xterm with sixel", kXtermSixelAnswers, true, false, true, 256, {0, 0}, {0, 0}},
      {"device attributes only", "\x1b[?62;22c", true, false, false, 0, {0, 0}, {0, 0}},
      {"silent", "", false, false, false, 0, {0, 0}, {0, 0}},
      // Sixel registers said without a 4 in the attributes do not make it a sixel terminal.
      {"registers without sixel", "\x1b[?1;0;256S\x1b[?62;1c", true, false, false, 256, {}, {}},
      {"graphics refused",
       "\x1b_Gi=31;ENOTSUPPORTED:\x1b\\\x1b[?62c",
       true,
       false,
       false,
       0,
       {},
       {}},
      {"another image's answer", "\x1b_Gi=7;OK\x1b\\\x1b[?62c", true, false, false, 0, {}, {}},
      {"keys typed between replies",
       "a\x1b[6;20;10tb\r\x1b[?62;4c",
       true,
       false,
       true,
       0,
       {10, 20},
       {}},
      {"cut short before the end", "\x1b[6;20;10t\x1b[?62;4", false, false, false, 0, {10, 20}, {}},
  };
  for (const Case& c : cases) {
    const TerminalAnswers a = parse_answers(c.bytes);
    EXPECT_EQ(a.complete, c.complete) << c.name;
    EXPECT_EQ(a.kitty, c.kitty) << c.name;
    EXPECT_EQ(a.sixel, c.sixel) << c.name;
    EXPECT_EQ(a.sixel_registers, c.registers) << c.name;
    EXPECT_EQ(a.cell, c.cell) << c.name;
    EXPECT_EQ(a.text_area, c.area) << c.name;
  }
  EXPECT_EQ(parse_answers(kKittyAnswers).version, "kitty(0.26.5)");
  // The batch ends with the device attributes request, which every terminal answers last.
  EXPECT_EQ(probe_queries().substr(probe_queries().size() - 3), "\x1b[c");
}

// Replies never become keys, however late they come; the keys around them stay, in order.
TEST(TerminalProbe, RepliesAreNeverKeys) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.feed("1" + kKittyAnswers + "2" + kXtermSixelAnswers + "\x1b[?1;0;256S" + "3\r", 0, out);
  d.expire(InputDecoder::kEscWaitMs, out);
  std::vector<uint8_t> keys;
  for (const InputEvent& e : out) {
    EXPECT_EQ(e.kind, InputEvent::Kind::key) << int(e.code);
    keys.push_back(e.code);
  }
  EXPECT_EQ(keys, (std::vector<uint8_t>{'1', '2', '3', 13}));
  // Alt+P is still the pause key (alone, once the Esc wait tells it from a reply's start); a
  // reply cut short for good is dropped, not typed.
  out.clear();
  d.feed("\x1bP", 0, out);
  EXPECT_TRUE(out.empty());
  d.expire(InputDecoder::kEscWaitMs, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, InputEvent::Kind::hotkey);
  out.clear();
  d.feed("\x1b_Gi=31;O", 100, out);
  d.expire(100 + InputDecoder::kEscWaitMs, out);
  EXPECT_TRUE(out.empty());
}

TEST(PictureChoice, TheBestTheTerminalAnswersOrWhatIsAskedFor) {
  const TerminalAnswers kitty = parse_answers(kKittyAnswers);
  const TerminalAnswers sixel = parse_answers(kXtermSixelAnswers);
  const TerminalAnswers plain = parse_answers("\x1b[?62c");
  struct Case {
    std::string asked;
    bool multiplexer;
    TerminalAnswers answers;
    PictureKind want;
  };
  const std::vector<Case> cases = {
      {"", false, kitty, PictureKind::kitty},      {"", false, sixel, PictureKind::sixel},
      {"", false, plain, PictureKind::cells},      {"", true, kitty, PictureKind::cells},
      {"sixel", false, plain, PictureKind::sixel}, {"kitty", true, plain, PictureKind::kitty},
      {"cells", false, kitty, PictureKind::cells},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_pictures(c.asked, c.multiplexer, c.answers, "xterm-256color").kind, c.want)
        << c.asked << " " << c.multiplexer;
  EXPECT_TRUE(choose_pictures("", false, kitty, nullptr).frame_edits);
  EXPECT_FALSE(choose_pictures("", false, sixel, nullptr).frame_edits);
  EXPECT_TRUE(under_multiplexer(nullptr, nullptr, "tmux-256color"));
  EXPECT_TRUE(under_multiplexer("/tmp/tmux-0/default,1,0", nullptr, "xterm"));
  EXPECT_TRUE(under_multiplexer(nullptr, "1234.pts-0", "xterm"));
  EXPECT_FALSE(under_multiplexer(nullptr, "", "xterm-kitty"));
  EXPECT_FALSE(should_ask("", true));
  EXPECT_FALSE(should_ask("cells", false));
  EXPECT_TRUE(should_ask("sixel", true));
}

TEST(PictureChoice, OneHintFitsBesideThePrompt) {
  EXPECT_EQ(hint_for(false, false, false, false, false), "") << "nothing to gain";
  EXPECT_EQ(hint_for(true, false, true, true, false), "");
  std::vector<std::string> hints;
  for (int i = 0; i < 16; ++i) {
    const std::string h = hint_for(i & 1, true, i & 2, i & 4, i & 8);
    EXPECT_FALSE(h.empty());
    // 80 columns hold the longest prompt (23), two blanks and the hint.
    EXPECT_LE(h.size(), 55u) << h;
    hints.push_back(h);
  }
  EXPECT_NE(hints[0].find("truecolour"), std::string::npos) << hints[0];
  EXPECT_NE(hints[8].find("tmux"), std::string::npos) << hints[8];
  EXPECT_NE(hints[1].find("window"), std::string::npos) << hints[1];
}

TEST(PixelLayout, LargestWholeMultipleCentredOnCells) {
  struct Case {
    int cols, rows;
    Size cell;
    Size picture;
    int scale, col0, row0;
  };
  const std::vector<Case> cases = {
      // 1600 x 980 above the status row: 4 x 320 x 240.
      {160, 50, {10, 20}, {1280, 960}, 4, 16, 0},
      // xterm's 80 x 48 cells of 9 x 17: 720 x 799, 2 x.
      {80, 48, {9, 17}, {640, 480}, 2, 4, 9},
      // Too small for 1 x: the largest 4:3 picture that fits.
      {30, 10, {10, 20}, {240, 180}, 0, 3, 0},
      // A cell size that is nonsense counts as the default one.
      {80, 25, {0, 0}, {640, 480}, 2, 8, 0},
      {1, 1, {10, 20}, {0, 0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const PixelLayout l = fit_pixels(c.cols, c.rows, c.cell, {320, 200});
    EXPECT_EQ(l.picture, c.picture) << c.cols << "x" << c.rows;
    EXPECT_EQ(l.scale, c.scale) << c.cols << "x" << c.rows;
    EXPECT_EQ(l.col0, c.col0) << c.cols << "x" << c.rows;
    EXPECT_EQ(l.row0, c.row0) << c.cols << "x" << c.rows;
    // Never into the status row.
    EXPECT_LE(l.row0 * l.cell.height + l.picture.height, (c.rows - 1) * l.cell.height);
  }
  // A terminal whose sixel pictures are at most 1000 x 1000 (xterm's default) gets 3 x.
  EXPECT_EQ(fit_pixels(160, 50, {10, 20}, {320, 200}, {1000, 1000}).picture, (Size{960, 720}));
  EXPECT_EQ(fit_pixels(160, 50, {10, 20}, {320, 200}, {100, 100}).picture, (Size{100, 75}));
  const PixelLayout l = fit_pixels(160, 50, {10, 20}, {320, 200});
  EXPECT_EQ(pixel_under_cell(l, {320, 200}, 16, 0), (platform::Point{1, 2}));
  EXPECT_EQ(pixel_under_cell(l, {320, 200}, 0, 48), (platform::Point{0, 199}));
}

// A picture with colours in every corner; `step` moves a few pixels about.
Picture test_picture(int step) {
  Picture p;
  p.width = 320;
  p.height = 200;
  p.pixels.assign(320 * 200, 0);
  for (int i = 0; i < 256; ++i) {
    p.palette[3 * std::size_t(i)] = uint8_t(i);
    p.palette[3 * std::size_t(i) + 1] = uint8_t(255 - i);
    p.palette[3 * std::size_t(i) + 2] = uint8_t(i * 7);
  }
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if ((x * 13 + y * 7) % 29 == step % 29 || (x < 40 && y < 30 * (step + 1)))
        p.pixels[std::size_t(y) * 320 + std::size_t(x)] = uint8_t(x + y * 3 + step);
  return p;
}

// The terminal's pixels over the picture's place equal the picture at the layout's size
// (sixel's colours are whole percents: within `tolerance` of the 8-bit levels).
void expect_shows(const land1_test::PixelTerminal& t, const PixelLayout& l, const Picture& p,
                  int frame, int tolerance = 0) {
  const Picture want = platform::scaled_picture(p, l.scale);
  ASSERT_EQ(want.width, l.picture.width);
  std::string where;
  EXPECT_EQ(land1_test::mismatching_pixels(t, l.col0 * l.cell.width, l.row0 * l.cell.height, want,
                                           tolerance, where),
            0)
      << "frame " << frame << ": " << where;
}

TEST(KittyStream, DecodedItEqualsEveryFrame) {
  for (const bool edits : {true, false}) {
    KittyEncoder encoder(deflate, edits);
    encoder.lay_out(100, 31, {10, 20}, {320, 200});  // 2 x: 640 x 480, 64 x 24 cells
    EXPECT_EQ(encoder.placement().cols, 64);
    EXPECT_EQ(encoder.placement().rows, 24);
    EXPECT_EQ(encoder.placement().col, 18);
    EXPECT_EQ(encoder.placement().row, 3);
    land1_test::PixelTerminal terminal(100, 31, 10, 20);
    for (int step = 0; step < 5; ++step) {
      const Picture p = test_picture(step);
      terminal.feed(encoder.encode(p, std::nullopt));
      ASSERT_EQ(terminal.error(), "");
      std::string where;
      EXPECT_EQ(land1_test::kitty_mismatches(terminal, p, where), 0) << step << ": " << where;
      EXPECT_EQ(terminal.kitty_cols(), 64);
      EXPECT_EQ(terminal.kitty_rows(), 24);
      EXPECT_EQ(encoder.encode(p, std::nullopt), "") << "nothing changed, nothing sent";
    }
    if (edits) {
      EXPECT_GT(terminal.kitty_commands(), 5) << "edits after the first frame";
    }
    // The mouse pointer's cell is the image's pixel under it.
    EXPECT_EQ(encoder.pixel_at(18, 3), (platform::Point{2, 4}));
    EXPECT_EQ(encoder.pixel_at(81, 26), (platform::Point{317, 195}));
    terminal.feed(encoder.finish());
    EXPECT_EQ(terminal.kitty_images(), 0) << "deleted at the end";
  }
}

TEST(SixelStream, DecodedByLibsixelItEqualsEveryFrame) {
  SixelEncoder encoder(sixel_picture, 256);
  encoder.lay_out(80, 48, {9, 17}, {320, 200});  // xterm's cells: 2 x, 640 x 480
  land1_test::PixelTerminal terminal(80, 48, 9, 17);
  const PixelLayout l = fit_pixels(80, 48, {9, 17}, {320, 200});
  std::size_t first = 0;
  for (int step = 0; step < 4; ++step) {
    const Picture p = test_picture(step);
    const std::string bytes = encoder.encode(p, std::nullopt);
    if (step == 0) first = bytes.size();
    // Each frame is one synchronized update with the cursor saved and restored.
    EXPECT_EQ(bytes.substr(0, 10),
              "\x1b[?2026h\x1b"
              "7");
    EXPECT_EQ(bytes.substr(bytes.size() - 10),
              "\x1b"
              "8\x1b[?2026l");
    terminal.feed(bytes);
    ASSERT_EQ(terminal.error(), "");
    expect_shows(terminal, l, p, step, 3);
  }
  // A change in one corner redraws only the cell rows it touches.
  Picture p = test_picture(3);
  p.pixels[0] = 77;
  const std::string bytes = encoder.encode(p, std::nullopt);
  EXPECT_LT(bytes.size(), first / 10);
  terminal.feed(bytes);
  expect_shows(terminal, l, p, 5, 3);
}

// With fewer registers than colours the most used colours stay and the others take the
// nearest of them.
TEST(SixelStream, FewerRegistersKeepTheMostUsedColours) {
  uint8_t palette[768] = {};
  for (int i = 0; i < 256; ++i) palette[3 * i] = uint8_t(i);  // reds 0..255
  std::string pixels = std::string(10, char(0)) + std::string(8, char(100)) +
                       std::string(1, char(90)) + std::string(1, char(3));
  EXPECT_EQ(fit_registers(pixels, palette, 256), pixels);
  const std::string two = fit_registers(pixels, palette, 2);
  EXPECT_EQ(two, std::string(10, char(0)) + std::string(9, char(100)) + std::string(1, char(0)));
}

}  // namespace

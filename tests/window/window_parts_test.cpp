// The window display's pieces that need no desktop: where the picture goes, how window points
// map back to screen pixels, and the frame it shows.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/display/window/frame.h"
#include "platform/display/window/key_translation.h"
#include "platform/display/window/picture_geometry.h"

namespace {

using platform::Rect;
using platform::Size;

TEST(WindowGeometry, PictureIs4By3AndTheDefaultZoomFitsTheDesktop) {
  EXPECT_EQ(platform::window::picture_size({320, 200}).width, 320);
  EXPECT_EQ(platform::window::picture_size({320, 200}).height, 240);
  EXPECT_EQ(platform::window::picture_size({640, 480}).height, 480);
  struct Case {
    Size desktop;
    int zoom;
    int fitting;
  } cases[] = {{{1024, 768}, 2, 3},  {{1920, 1080}, 4, 4}, {{1920, 1048}, 4, 4},
               {{2560, 1440}, 5, 6}, {{3840, 2160}, 8, 9}, {{1366, 768}, 2, 3},
               {{1920, 1200}, 4, 5}, {{640, 480}, 1, 2},   {{100, 100}, 1, 1},
               {{0, 0}, 1, 1},       {{-5, -5}, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::window::default_zoom({320, 240}, c.desktop), c.zoom)
        << c.desktop.width << "x" << c.desktop.height;
    EXPECT_EQ(platform::window::fitting_zoom({320, 240}, c.desktop), c.fitting)
        << c.desktop.width << "x" << c.desktop.height;
  }
  EXPECT_EQ(platform::window::picture_size({320, 200}, true), (Size{320, 200}));
  EXPECT_EQ(platform::window::fitting_zoom({320, 200}, {1920, 1080}), 5);
}

TEST(WindowGeometry, SquarePixelsOnlyAtWholeMultiples) {
  struct Case {
    Size window;
    Rect rect;
  } cases[] = {
      {{960, 600}, {{0, 0}, {960, 600}}},     // zoom 3 exactly
      {{1000, 700}, {{20, 50}, {960, 600}}},  // still 3: no uneven rows
      {{639, 399}, {{159, 99}, {320, 200}}},  // just below zoom 2 is zoom 1
      {{200, 100}, {{20, 0}, {160, 100}}},    // smaller than zoom 1: as large as fits
  };
  for (const Case& c : cases) {
    const Rect r = platform::window::picture_rect({320, 200}, c.window, true);
    EXPECT_EQ(r, c.rect) << c.window.width << "x" << c.window.height << ": " << r.origin.x << ","
                         << r.origin.y << " " << r.size.width << "x" << r.size.height;
  }
}

TEST(WindowGeometry, PictureKeepsItsAspectCentredWithBlackBorders) {
  struct Case {
    Size window;
    Rect rect;
  } cases[] = {
      {{640, 480}, {{0, 0}, {640, 480}}},        // a whole zoom fills the window exactly
      {{1920, 1080}, {{240, 0}, {1440, 1080}}},  // wide: borders left and right
      {{800, 1000}, {{0, 200}, {800, 600}}},     // tall: borders above and below
      {{1000, 700}, {{33, 0}, {933, 700}}},      // any size: as large as fits
      {{1, 1}, {{0, 0}, {1, 1}}},
      {{0, 0}, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    const Rect r = platform::window::picture_rect({320, 240}, c.window);
    EXPECT_EQ(r, c.rect) << c.window.width << "x" << c.window.height << ": " << r.origin.x << ","
                         << r.origin.y << " " << r.size.width << "x" << r.size.height;
  }
}

TEST(WindowGeometry, WindowPointsMapBackToScreenPixels) {
  const Rect r{{240, 0}, {1440, 1080}};  // 320 x 200 shown at 4.5 x 5.4
  struct Case {
    int x, y, px, py;
  } cases[] = {
      {240, 0, 0, 0},   {244, 5, 0, 0},
      {245, 6, 1, 1},   {1679, 1079, 319, 199},
      {0, 500, 0, 92},  {1919, 500, 319, 92},  // borders: the nearest edge pixel
      {-50, -50, 0, 0}, {100000, 100000, 319, 199},
  };
  for (const Case& c : cases) {
    const platform::Point p = platform::window::window_point_to_pixel(r, {320, 200}, {c.x, c.y});
    EXPECT_EQ(p.x, c.px) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.py) << c.x << "," << c.y;
  }
}

TEST(WindowFrame, ColorRegistersAreScaledTo8BitsAndTheArrowOnlyTouchesTheFrame) {
  uint8_t dac[256][3] = {};
  const uint8_t levels[][3] = {{0, 0, 0}, {63, 63, 63}, {1, 16, 32}, {47, 62, 255}};
  for (int i = 0; i < 4; ++i) std::memcpy(dac[i], levels[i], 3);
  uint8_t memory[4 * 3] = {0, 1, 2, 3, 3, 2, 1, 2, 0, 0, 0, 0};
  uint8_t before[sizeof memory];
  std::memcpy(before, memory, sizeof memory);
  std::vector<uint32_t> frame;
  platform::window::build_frame(memory, dac, 4, 3, frame);
  ASSERT_EQ(frame.size(), 12u);
  EXPECT_EQ(frame[0], 0xFF000000u);
  EXPECT_EQ(frame[1], 0xFFFFFFFFu);
  EXPECT_EQ(frame[2], 0xFF044182u);  // 1 -> 4, 16 -> 65, 32 -> 130
  EXPECT_EQ(frame[3], 0xFFBEFBFFu);  // 47 -> 190, 62 -> 251, a level's high bits are ignored
  EXPECT_EQ(frame[4], frame[3]);

  // The arrow, tip at its pixel, clipped at every edge; video memory stays as it was.
  platform::window::draw_arrow(frame, 4, 3, 1, 0);
  EXPECT_EQ(frame[0 * 4 + 1], 0xFF000000u);  // the tip's outline
  EXPECT_EQ(frame[2 * 4 + 2], 0xFFFFFFFFu);  // its white inside
  EXPECT_EQ(frame[1 * 4 + 0], 0xFFBEFBFFu);  // left of the arrow: the picture
  EXPECT_EQ(frame[1 * 4 + 3], 0xFF044182u);  // right of its edge: the picture
  for (int x : {-100, -5, 3, 100})
    for (int y : {-100, -5, 2, 100}) platform::window::draw_arrow(frame, 4, 3, x, y);
  EXPECT_EQ(std::memcmp(memory, before, sizeof memory), 0);
}

}  // namespace

namespace {

using platform::window::KeyAction;

TEST(WindowKeys, KeysWithoutTextBecomeBytesScanCodesOrTheFullScreenHotKey) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    KeyAction::Kind kind;
    uint8_t code;
  } cases[] = {
      {SDLK_RETURN, KMOD_NONE, KeyAction::byte, 13},
      {SDLK_KP_ENTER, KMOD_NONE, KeyAction::byte, 13},
      {SDLK_RETURN, KMOD_LALT, KeyAction::toggle_fullscreen, 0},  // never reaches the program
      {SDLK_BACKSPACE, KMOD_NONE, KeyAction::byte, 8},
      {SDLK_ESCAPE, KMOD_NONE, KeyAction::byte, 27},
      {SDLK_TAB, KMOD_NONE, KeyAction::byte, 9},
      {SDLK_UP, KMOD_NONE, KeyAction::extended, 0x48},
      {SDLK_LEFT, KMOD_NONE, KeyAction::extended, 0x4B},
      {SDLK_DELETE, KMOD_NONE, KeyAction::extended, 0x53},
      {SDLK_F1, KMOD_NONE, KeyAction::extended, 0x3B},
      {SDLK_F10, KMOD_NONE, KeyAction::extended, 0x44},
      {SDLK_F12, KMOD_NONE, KeyAction::extended, 0x86},
      {SDLK_c, KMOD_LCTRL, KeyAction::interrupt, 0},  // as Ctrl+C in a terminal
      {SDLK_c, KMOD_RCTRL | KMOD_LALT, KeyAction::interrupt, 0},
      {SDLK_PAUSE, KMOD_LCTRL, KeyAction::interrupt, 0},  // Ctrl+Break
      {SDLK_d, KMOD_LCTRL, KeyAction::byte, 4},
      {SDLK_a, KMOD_NONE, KeyAction::none, 0},  // comes as text
      {SDLK_LSHIFT, KMOD_NONE, KeyAction::none, 0},
      // The platform's hot keys never reach the program.
      {SDLK_F5, KMOD_LCTRL, KeyAction::hotkey, uint8_t(platform::Hotkey::screenshot)},
      {SDLK_F5, KMOD_RCTRL | KMOD_LALT, KeyAction::hotkey, uint8_t(platform::Hotkey::record)},
      {SDLK_F5, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::hotkey, uint8_t(platform::Hotkey::record)},
      {SDLK_F11, KMOD_LCTRL, KeyAction::hotkey, uint8_t(platform::Hotkey::slower)},
      {SDLK_F12, KMOD_RCTRL, KeyAction::hotkey, uint8_t(platform::Hotkey::faster)},
      {SDLK_PAUSE, KMOD_LALT, KeyAction::hotkey, uint8_t(platform::Hotkey::pause)},
      {SDLK_p, KMOD_RALT, KeyAction::hotkey, uint8_t(platform::Hotkey::pause)},
      {SDLK_F5, KMOD_NONE, KeyAction::extended, 0x3F},
      {SDLK_F11, KMOD_LALT, KeyAction::extended, 0x85},
  };
  for (const Case& c : cases) {
    const KeyAction a = platform::window::translate_key(c.key, c.mod);
    EXPECT_EQ(a.kind, c.kind) << SDL_GetKeyName(c.key);
    EXPECT_EQ(a.code, c.code) << SDL_GetKeyName(c.key);
  }
}

TEST(WindowKeys, TypedTextBecomesCodePage437Bytes) {
  EXPECT_EQ(platform::window::text_to_cp437("5à\xC3\xA8éìòù"),
            (std::vector<uint8_t>{'5', 133, 138, 130, 141, 149, 151}));
  // Characters the code page lacks, control characters and broken UTF-8 are dropped.
  EXPECT_EQ(platform::window::text_to_cp437("a€\x01\xC3(\xFF"
                                            "b"),
            (std::vector<uint8_t>{'a', '(', 'b'}));
}

}  // namespace

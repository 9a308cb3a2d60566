// The web display's plain parts: browser key names to the PC's keys, the page's address to
// the settings.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/web/key_translation.h"
#include "platform/display/web/url_query.h"
#include "platform/runtime/settings.h"

namespace {

using platform::web::KeyAction;
using platform::web::translate_key;

struct KeyCase {
  const char* key;
  bool ctrl, alt;
  KeyAction::Kind kind;
  int code;
};

TEST(WebKeys, NamesCharactersAndControlKeys) {
  const KeyCase cases[] = {
      {"a", false, false, KeyAction::byte, 'a'},
      {"Q", false, false, KeyAction::byte, 'Q'},
      {"5", false, false, KeyAction::byte, '5'},
      {" ", false, false, KeyAction::byte, ' '},
      {"Enter", false, false, KeyAction::byte, 13},
      {"Escape", false, false, KeyAction::byte, 27},
      {"Backspace", false, false, KeyAction::byte, 8},
      {"Tab", false, false, KeyAction::byte, 9},
      // The Italian letters as code page 437 bytes.
      {"à", false, false, KeyAction::byte, 0x85},
      {"è", false, false, KeyAction::byte, 0x8A},
      {"é", false, false, KeyAction::byte, 0x82},
      {"ì", false, false, KeyAction::byte, 0x8D},
      {"ò", false, false, KeyAction::byte, 0x95},
      {"ù", false, false, KeyAction::byte, 0x97},
      {"ArrowUp", false, false, KeyAction::extended, 0x48},
      {"ArrowLeft", false, false, KeyAction::extended, 0x4B},
      {"ArrowRight", false, false, KeyAction::extended, 0x4D},
      {"ArrowDown", false, false, KeyAction::extended, 0x50},
      {"Home", false, false, KeyAction::extended, 0x47},
      {"End", false, false, KeyAction::extended, 0x4F},
      {"PageUp", false, false, KeyAction::extended, 0x49},
      {"PageDown", false, false, KeyAction::extended, 0x51},
      {"Insert", false, false, KeyAction::extended, 0x52},
      {"Delete", false, false, KeyAction::extended, 0x53},
      {"F1", false, false, KeyAction::extended, 0x3B},
      {"F10", false, false, KeyAction::extended, 0x44},
      {"F11", false, false, KeyAction::extended, 0x85},
      {"F12", false, false, KeyAction::extended, 0x86},
      {"d", true, false, KeyAction::byte, 4},
      {"Z", true, false, KeyAction::byte, 26},
      // AltGr arrives as Ctrl+Alt: its character counts.
      {"@", true, true, KeyAction::byte, '@'},
      {"1", true, false, KeyAction::none, 0},
      // Keys that are no key of the program's keyboard.
      {"Shift", false, false, KeyAction::none, 0},
      {"Dead", false, false, KeyAction::none, 0},
      {"Unidentified", false, false, KeyAction::none, 0},
      {"€", false, false, KeyAction::none, 0},  // not in code page 437
      {"ab", false, false, KeyAction::none, 0},
      {"", false, false, KeyAction::none, 0},
      {"\x7f", false, false, KeyAction::none, 0},
      {"\xc3", false, false, KeyAction::none, 0},  // a cut UTF-8 sequence
  };
  for (const KeyCase& c : cases) {
    const KeyAction a = translate_key(c.key, c.ctrl, c.alt);
    EXPECT_EQ(a.kind, c.kind) << c.key << " ctrl " << c.ctrl << " alt " << c.alt;
    if (c.kind != KeyAction::none) {
      EXPECT_EQ(a.code, c.code) << c.key;
    }
  }
}

// The platform's own keys never reach the program; near misses stay the program's keys.
TEST(WebKeys, PlatformKeys) {
  using platform::Hotkey;
  struct HotCase {
    const char* key;
    bool ctrl, alt, shift;
    KeyAction::Kind kind;
    int code;
  };
  constexpr auto hot = KeyAction::hotkey;
  const HotCase cases[] = {
      {"F5", true, false, false, hot, int(Hotkey::screenshot)},
      {"F5", true, true, false, hot, int(Hotkey::record)},
      {"F5", true, false, true, hot, int(Hotkey::record)},
      {"F11", true, false, false, hot, int(Hotkey::slower)},
      {"F12", true, false, false, hot, int(Hotkey::faster)},
      {"F12", true, false, true, hot, int(Hotkey::faster)},
      {"p", false, true, false, hot, int(Hotkey::pause)},
      {"P", false, true, true, hot, int(Hotkey::pause)},
      {"Pause", false, true, false, hot, int(Hotkey::pause)},
      {"c", true, false, false, KeyAction::interrupt, 0},
      {"C", true, false, true, KeyAction::interrupt, 0},
      {"Pause", true, false, false, KeyAction::interrupt, 0},
      {"Cancel", true, false, false, KeyAction::interrupt, 0},
      {"Enter", false, true, false, KeyAction::toggle_fullscreen, 0},
      // Without the modifier, or with another one: the program's keys.
      {"F5", false, false, false, KeyAction::extended, 0x3F},
      {"F11", false, false, false, KeyAction::extended, 0x85},
      {"F12", false, true, false, KeyAction::extended, 0x86},
      {"p", false, false, false, KeyAction::byte, 'p'},
      {"p", true, false, false, KeyAction::byte, 16},
      {"c", false, false, false, KeyAction::byte, 'c'},
      {"c", false, true, false, KeyAction::byte, 'c'},
      {"Enter", false, false, false, KeyAction::byte, 13},
      {"Enter", true, false, false, KeyAction::byte, 13},
      {"Pause", false, false, false, KeyAction::none, 0},
  };
  for (const HotCase& c : cases) {
    const KeyAction a = translate_key(c.key, c.ctrl, c.alt, c.shift);
    EXPECT_EQ(a.kind, c.kind) << c.key << " ctrl " << c.ctrl << " alt " << c.alt << " shift "
                              << c.shift;
    EXPECT_EQ(a.code, c.code) << c.key << " ctrl " << c.ctrl << " alt " << c.alt;
  }
}

TEST(WebQuery, DecodesNamesAndValues) {
  const auto q = platform::web::parse_query(
      "?speed=max&clock=1000&keys=1%3Aq%2C2:%C3%A8&x+y=a+b&flag"
      "&&bad=%zz%4&clock=7");
  EXPECT_EQ(q.at("speed"), "max");
  EXPECT_EQ(q.at("clock"), "7");  // the last of repeated names
  EXPECT_EQ(q.at("keys"), "1:q,2:\xc3\xa8");
  EXPECT_EQ(q.at("x y"), "a b");
  EXPECT_EQ(q.at("flag"), "");
  EXPECT_EQ(q.at("bad"), "%zz%4");  // a broken escape stays as it is
  EXPECT_EQ(q.size(), 6u);
  EXPECT_TRUE(platform::web::parse_query("").empty());
  EXPECT_TRUE(platform::web::parse_query("?").empty());
}

TEST(WebQuery, SettingsComeFromTheQueryByTheirShortNames) {
  const auto q =
      platform::web::parse_query("?speed=max&clock=1234&keys=100:x&screenshot=a.png&LAND1_SPEED=1");
  const auto env = [&](const char* name) { return platform::web::query_value(q, name); };
  const platform::ParsedSettings r = platform::parse_settings(env, {"web"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.settings.speed_given);
  EXPECT_FALSE(r.settings.speed);  // max
  EXPECT_EQ(r.settings.clock, 1234);
  ASSERT_EQ(r.settings.keys.size(), 1u);
  EXPECT_EQ(r.settings.keys[0].key, 'x');
  // A page writes no files.
  EXPECT_EQ(r.settings.screenshot, "");
  EXPECT_EQ(env("speed"), nullptr);  // only the variables' names are looked up
  EXPECT_EQ(env("LAND1_VIDEO"), nullptr);
}

TEST(WebQuery, ValueWithAnEscapedNulIsRefusedNotCutShort) {
  const auto q = platform::web::parse_query("?clock=10%00junk&speed=%0012&keys=1:%00");
  EXPECT_EQ(q.at("clock"), "10%00junk");
  for (const std::string variable : {"LAND1_CLOCK", "LAND1_SPEED", "LAND1_KEYS"}) {
    const auto env = [&](const char* name) {
      return name == variable ? platform::web::query_value(q, name) : nullptr;
    };
    const platform::ParsedSettings r = platform::parse_settings(env, {"web"});
    EXPECT_NE(r.error.find("%00"), std::string::npos) << variable << ": " << r.error;
  }
}

TEST(WebQuery, NamesNoSettingReadsAreNotesInQueryTerms) {
  const auto q = platform::web::parse_query(
      "?sped=max&speed=1&embed=1&screenshot=a.png&clock=1&Clock=2&video=web");
  const std::vector<std::string> expected = {
      "Clock is not one of the page's settings; did you mean clock?",
      // A page writes no files.
      "screenshot is not one of the page's settings",
      "sped is not one of the page's settings; did you mean speed?"};
  EXPECT_EQ(platform::web::unknown_key_notes(q), expected);
  EXPECT_TRUE(platform::web::unknown_key_notes(
                  platform::web::parse_query("?embed=1&controls=0&keys=1:q&from=5&exact=no"))
                  .empty());
}

// A page hands its recordings over as downloads: record= is a file name ending in .gif.
TEST(WebQuery, RecordingNameIsAFileNameEndingInGif) {
  const struct {
    const char* name;
    bool usable;
  } cases[] = {
      {"", true},  // no recording
      {"run.gif", true},
      {"Run 2.GIF", true},
      {"attivit\xc3\xa0.gif", true},
      {"console.gif", true},
      {"com10.gif", true},
      {"auto.gif.gif", true},
      {"/dev/stdout", false},
      {"/dev/tty", false},
      {"../run.gif", false},
      {"a/b.gif", false},
      {"a\\b.gif", false},
      {"C:\\run.gif", false},
      {"setup.exe", false},
      {"page.html", false},
      {"run.gif.exe", false},
      {"run", false},
      {".gif", false},
      {"nul.gif", false},
      {"CON.gif", false},
      {"com1.gif", false},
      {"LPT9.gif", false},
      {"aux .gif", false},
      {"run\n.gif", false},
      {"run\x1b[2J.gif", false},
      {"run\x7f.gif", false},
      {"run\xc2\x9b.gif", false},  // U+009B, a terminal's CSI
      {"run\xff.gif", false},      // no UTF-8
  };
  for (const auto& c : cases) {
    platform::Settings s;
    s.record = c.name;
    const std::string why = platform::web::page_settings_refusal(s);
    EXPECT_EQ(why.empty(), c.usable) << platform::printable_value(c.name) << ": " << why;
  }
  platform::Settings s;
  s.record = std::string(252, 'a') + ".gif";
  EXPECT_NE(platform::web::page_settings_refusal(s), "");
  s.record.erase(0, 1);
  EXPECT_EQ(platform::web::page_settings_refusal(s), "");
  // One line, its bytes shown escaped, naming the variable as every refusal does.
  s.record = "/dev/tty\n";
  EXPECT_EQ(platform::web::page_settings_refusal(s),
            "LAND1_RECORD=/dev/tty\\n: not usable; LAND1_RECORD accepts a file name ending in "
            ".gif (no folder, no control character, no device name such as nul)");
}

}  // namespace

#include "platform/runtime/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "platform/runtime/setting_names.h"

namespace {

platform::ParsedSettings parse(std::map<std::string, std::string> env) {
  return platform::parse_settings(
      [&](const char* n) -> const char* {
        auto it = env.find(n);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      {"window", "terminal", "headless"});
}

TEST(Settings, DefaultsWhenNothingIsSet) {
  const auto r = parse({});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.settings.video, "");
  EXPECT_FALSE(r.settings.speed_given);
  EXPECT_FALSE(r.settings.clock);
}

TEST(Settings, ReadsEveryVariable) {
  const auto r = parse({{"LAND1_VIDEO", "headless"},
                        {"LAND1_SPEED", "20000"},
                        {"LAND1_CLOCK", "1000"},
                        {"LAND1_KEYS", "9:q,3:esc,5:comma,7:è,8:space,8:enter"},
                        {"LAND1_SCREENSHOT", "a.png"},
                        {"LAND1_SCALE", "3"},
                        {"LAND1_RECORD", "run.gif"},
                        {"LAND1_CAPTURE_SCALE", "8"}});
  ASSERT_EQ(r.error, "");
  const auto& s = r.settings;
  EXPECT_EQ(s.video, "headless");
  EXPECT_EQ(s.speed, 20000u);
  EXPECT_EQ(s.clock, 1000);
  ASSERT_EQ(s.keys.size(), 6u);
  const std::pair<uint64_t, int> sorted[] = {{3, 27},  {5, ','}, {7, 138},
                                             {8, ' '}, {8, 13},  {9, 'q'}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(s.keys[i].poll, sorted[i].first);
    EXPECT_EQ(s.keys[i].key, sorted[i].second);
  }
  EXPECT_EQ(s.screenshot, "a.png");
  EXPECT_EQ(s.scale, 3);
  EXPECT_EQ(s.record, "run.gif");
  EXPECT_EQ(s.capture_scale, 8);
  EXPECT_EQ(parse({}).settings.capture_scale, -1) << "each kind of picture its default";
  EXPECT_EQ(parse({{"LAND1_CAPTURE_SCALE", "exact"}}).settings.capture_scale, 0);
  EXPECT_FALSE(parse({{"LAND1_SPEED", "max"}}).settings.speed);
  EXPECT_FALSE(s.square_pixels);
  EXPECT_TRUE(parse({{"LAND1_ASPECT", "square"}}).settings.square_pixels);
  EXPECT_FALSE(parse({{"LAND1_ASPECT", "4:3"}}).settings.square_pixels);
  EXPECT_EQ(parse({{"LAND1_TERMINAL", "sixel"}}).settings.terminal_pictures, "sixel");
  EXPECT_EQ(parse({{"LAND1_TERMINAL", "auto"}}).settings.terminal_pictures, "");
}

TEST(Settings, KeyNamesInAnyCaseButOneCharacterKeepsItsCase) {
  const auto r = parse({{"LAND1_KEYS", "1:ESC,2:Esc,3:Enter,4:SPACE,5:Comma,6:Q,7:q"}});
  ASSERT_EQ(r.error, "");
  const int expected[] = {27, 27, 13, ' ', ',', 'Q', 'q'};
  ASSERT_EQ(r.settings.keys.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(r.settings.keys[i].key, expected[i]) << i;
  EXPECT_NE(parse({{"LAND1_KEYS", "1:Escape"}}).error, "");
  const auto bytes = parse({{"LAND1_KEYS", "1:0x00,2:0x3b,3:0xff"}});
  ASSERT_EQ(bytes.error, "");
  ASSERT_EQ(bytes.settings.keys.size(), 3u);
  EXPECT_EQ(bytes.settings.keys[1].key, 0x3b);
  EXPECT_EQ(bytes.settings.keys[2].key, 0xff);
  for (const char* bad : {"1:0x1", "1:0x1g", "1:0X1b", "1:0x1bb"})
    EXPECT_NE(parse({{"LAND1_KEYS", bad}}).error, "") << bad;
}

TEST(Settings, AnswersAreWholeNumbersBySpacesOrCommas) {
  const std::pair<const char*, std::vector<int16_t>> good[] = {
      {"5 10 5 5", {5, 10, 5, 5}},
      {"5,10,5,5", {5, 10, 5, 5}},
      {" 5 ,, 10\t", {5, 10}},
      {"-32768 +32767 007", {-32768, 32767, 7}},
      {"", {}}};
  for (const auto& [text, values] : good) {
    const auto r = parse({{"LAND1_ANSWERS", text}});
    ASSERT_EQ(r.error, "") << text;
    EXPECT_EQ(r.settings.answers, values) << text;
  }
  EXPECT_FALSE(parse({}).settings.answers);
  for (const char* text : {"32768", "-32769", "5x", "- 5", "0x10", "1.5", "+-1", "5;6"})
    EXPECT_NE(parse({{"LAND1_ANSWERS", text}}).error.find("LAND1_ANSWERS"), std::string::npos)
        << text;
}

TEST(Settings, UnusableValuesNameTheVariableOnOneLine) {
  const std::pair<const char*, const char*> bad[] = {
      {"LAND1_VIDEO", "vga"},       {"LAND1_SPEED", "0"},         {"LAND1_SPEED", "-5"},
      {"LAND1_SPEED", "fast"},      {"LAND1_CLOCK", "1.5"},       {"LAND1_CLOCK", ""},
      {"LAND1_KEYS", "0:q"},        {"LAND1_KEYS", "3:"},         {"LAND1_KEYS", "3:ab"},
      {"LAND1_KEYS", "x:q"},        {"LAND1_KEYS", "3q"},         {"LAND1_KEYS", "3:q,"},
      {"LAND1_SCALE", "0"},         {"LAND1_SCALE", "2x"},        {"LAND1_SCREENSHOT", ""},
      {"LAND1_ASPECT", "16:9"},     {"LAND1_ASPECT", "SQUARE"},   {"LAND1_RECORD", ""},
      {"LAND1_CAPTURE_SCALE", "0"}, {"LAND1_CAPTURE_SCALE", "9"}, {"LAND1_CAPTURE_SCALE", "EXACT"},
      {"LAND1_TERMINAL", "Kitty"},  {"LAND1_TERMINAL", ""}};
  for (auto [name, value] : bad) {
    const auto r = parse({{name, value}});
    EXPECT_NE(r.error.find(name), std::string::npos) << name << "=" << value << ": " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(Settings, LeadingZerosAreTheNumbersValue) {
  EXPECT_EQ(parse({{"LAND1_CLOCK", "00000000000000000000001"}}).settings.clock, 1);
  EXPECT_EQ(parse({{"LAND1_CLOCK", "0000000000000000000000"}}).settings.clock, 0);
  EXPECT_EQ(parse({{"LAND1_CLOCK", "09223372036854775807"}}).settings.clock, INT64_MAX);
  EXPECT_EQ(parse({{"LAND1_SPEED", "0000000000000000000000007"}}).settings.speed, 7u);
  EXPECT_EQ(parse({{"LAND1_SCALE", "000000000000000000000064"}}).settings.scale, 64);
  const auto keys = parse({{"LAND1_KEYS", "000000000000000000000000003:q"}}).settings.keys;
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].poll, 3u);
  // Past the limit stays refused, however the digits are written.
  for (const char* v : {"9223372036854775808", "000009223372036854775808", "99999999999999999999",
                        "18446744073709551616"})
    EXPECT_NE(parse({{"LAND1_CLOCK", v}}).error, "") << v;
  EXPECT_NE(parse({{"LAND1_SCALE", "00065"}}).error, "");
}

TEST(Settings, ErrorShowsTheValueEscapedAndCutOnOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"x\ny", "LAND1_VIDEO=x\\ny: "},
      {"\x1b[31mred", "LAND1_VIDEO=\\x1b[31mred: "},
      {"a\tb\rc\\d\x7f", "LAND1_VIDEO=a\\tb\\rc\\\\d\\x7f: "},
      {"caf\xc3\xa9", "LAND1_VIDEO=caf\xc3\xa9: "},  // a whole UTF-8 character stays
      {"bad\xc3(", "LAND1_VIDEO=bad\\xc3(: "},       // a broken one is escaped
      {"\xc2\x9b", "LAND1_VIDEO=\\xc2\\x9b: "},      // so is a C1 control character
  };
  for (const auto& [value, start] : cases) {
    const std::string error = parse({{"LAND1_VIDEO", value}}).error;
    EXPECT_EQ(error.rfind(start, 0), 0u) << error;
  }
  // A huge value is cut to a readable length; the line still says what is accepted.
  const std::string error = parse({{"LAND1_SPEED", std::string(100000, '\n')}}).error;
  EXPECT_LT(error.size(), 400u);
  EXPECT_EQ(error.rfind("LAND1_SPEED=\\n\\n\\n", 0), 0u) << error;
  EXPECT_NE(error.find("...: not usable; LAND1_SPEED accepts max or"), std::string::npos) << error;
  for (char c : error) EXPECT_GE(uint8_t(c), 0x20);
}

TEST(SettingNames, AMisspeltNameGetsTheNearestSettingAndAStrangeOneNone) {
  std::vector<std::string> known = platform::platform_setting_names();
  known.push_back("LAND1_LANES");
  const std::pair<const char*, const char*> cases[] = {
      {"LAND1_SPED", "LAND1_SPEED"},
      {"LAND1_speed", "LAND1_SPEED"},
      {"LAND1_VIDOE", "LAND1_VIDEO"},
      {"LAND1_STPO", "LAND1_STOP"},
      {"LAND1_CLOK", "LAND1_CLOCK"},
      {"LAND1_SCREENSHOTS", "LAND1_SCREENSHOT"},
      {"LAND1_SCREEN_SHOT", "LAND1_SCREENSHOT"},
      {"LAND1_CAPTURE", "LAND1_CAPTURE_SCALE"},
      {"LAND1_RECORDING", "LAND1_RECORD"},
      {"LAND1_KEY", "LAND1_KEYS"},
      {"LAND1_LANE", "LAND1_LANES"},
      {"LAND1_ASPCET", "LAND1_ASPECT"},
      {"LAND1_XYZZY", ""},
      {"LAND1_HOME", ""},
      {"LAND1_S", ""},
      {"LAND1_", ""},
      {"LAND1_ZOOM", ""},
  };
  for (const auto& [name, nearest] : cases)
    EXPECT_EQ(platform::nearest_name(name, known), nearest) << name;
}

TEST(SettingNames, EnvironmentNotesNameOnlyWhatNothingReads) {
  const char* const environment[] = {"PATH=/usr/bin",
                                     "LAND1_SPEED=max",
                                     "LAND1_SPED=1",
                                     "LAND1_LANES=scalar",     // the program's own
                                     "LAND1_UPDATE_GOLDEN=1",  // the tests' own
                                     "LAND1_XYZZY",            // no value at all
                                     "LAND1_\x1b]2;x\x07=1",   // printed escaped
                                     "land1_speed=1",          // not LAND1's
                                     nullptr};
  const std::vector<std::string> expected = {
      "LAND1_SPED is not a setting; did you mean LAND1_SPEED?",
      "LAND1_XYZZY is not a setting (land1 --help lists them)",
      "LAND1_\\x1b]2;x\\x07 is not a setting (land1 --help lists them)"};
  EXPECT_EQ(platform::unknown_variable_notes(environment), expected);
  EXPECT_TRUE(platform::unknown_variable_notes(nullptr).empty());
}

// The list the notes go by is the settings' reader's own; the docs' table must say the same.
TEST(SettingNames, EveryDocumentedSettingIsReadAndEveryReadOneDocumented) {
  std::ifstream in(LAND1_SOURCE_DIR "/docs/settings.md");
  ASSERT_TRUE(in) << "docs/settings.md";
  std::set<std::string> documented;
  // A table row of the form "| `LAND1_NAME` |".
  const std::string head = "| `LAND1_";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) != 0) continue;
    const size_t end = line.find("` |", head.size());
    if (end == std::string::npos) continue;
    const std::string name = line.substr(3, end - 3);
    if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_", 6) == std::string::npos)
      documented.insert(name);
  }
  std::set<std::string> read(platform::platform_setting_names().begin(),
                             platform::platform_setting_names().end());
  read.insert("LAND1_LANES");
  EXPECT_EQ(documented, read);
  EXPECT_GE(read.size(), 12u);
}

}  // namespace

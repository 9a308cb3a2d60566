// Terminal input bytes decoded into PC keys and mouse events, time passed in by hand.

#include <gtest/gtest.h>

#include "platform/display/terminal/input_decoder.h"
#include "platform/runtime/display.h"

namespace platform::terminal {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in InputEvent's own
// namespace. It makes failed comparisons readable; the cast to int prints the code as a number
// instead of a character.
void PrintTo(const InputEvent& e, std::ostream* os) {
  *os << (e.kind == InputEvent::Kind::key            ? "key "
          : e.kind == InputEvent::Kind::extended_key ? "0+"
          : e.kind == InputEvent::Kind::hotkey       ? "hot key "
                                                     : "mouse ")
      << int(e.code);
  if (e.kind == InputEvent::Kind::mouse)
    *os << " action " << int(e.action) << " button " << e.button << " at " << e.col << "," << e.row;
}
}  // namespace platform::terminal

namespace {

using platform::terminal::InputDecoder;
using platform::terminal::InputEvent;
using Kind = InputEvent::Kind;
using Mouse = InputEvent::Mouse;

InputEvent key(uint8_t c) { return {Kind::key, c}; }
InputEvent ext(uint8_t s) { return {Kind::extended_key, s}; }
InputEvent hot(platform::Hotkey h) { return {Kind::hotkey, uint8_t(h)}; }
// Columns and rows count from 0, while the terminal's reports count from 1: a report at 10;5 is
// expected as 9, 4.
InputEvent mouse(Mouse action, int button, int col, int row) {
  InputEvent e{Kind::mouse};
  e.action = action, e.button = button, e.col = col, e.row = row;
  return e;
}

// Feeds `bytes` at once at time 0, then lets the Esc wait run out.
std::vector<InputEvent> decode(const std::string& bytes) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.feed(bytes, 0, out);
  // The bytes came at time 0, so this is exactly their deadline: whatever the decoder still holds
  // as a possible sequence is given out as keys.
  d.expire(InputDecoder::kEscWaitMs, out);
  return out;
}

// Each case goes through decode() with a fresh decoder, so no held byte leaks into the next one.
// In the function key cases the number after the semicolon is 1 plus the modifiers, with Shift 1,
// Alt 2 and Ctrl 4: 15;5 is Ctrl+F5, 15;7 is Ctrl+Alt+F5 and 15;6 is Ctrl+Shift+F5.
TEST(TerminalInput, BytesBecomePcKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> want;
  };
  // Some literals are split because a hex escape takes every hex digit after it: \xAC followed by
  // a would be read as one number. In mouse reports 32 added to the button means motion, so 35 is
  // motion with button code 3, none. SGR numbers the middle button 1 and the right one 2, while
  // the events use 2 and 1. The legacy form adds 32 to each value: ! is 33, column 1, expected as
  // 0. Its release code, # for 3, does not tell which button, so all three are released.
  const std::vector<Case> cases = {
      {"digits and Enter", "5\r", {key('5'), key(13)}},
      {"Backspace sends DEL", "\x7f\x08", {key(8), key(8)}},
      {"Tab, Ctrl+Z as keys", "\t\x1a", {key(9), key(26)}},
      {"UTF-8 to code page 437", "\xC3\xA8\xC3\xA0\xC3\xB9", {key(138), key(133), key(151)}},
      {"no code page 437 glyph: dropped",
       "\xE2\x82\xAC"
       "a",
       {key('a')}},
      {"invalid UTF-8 dropped",
       "\xFF"
       "b",
       {key('b')}},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(0x48), ext(0x50), ext(0x4D), ext(0x4B)}},
      {"application arrows", "\x1bOA\x1bOD", {ext(0x48), ext(0x4B)}},
      {"modifiers ignored", "\x1b[1;5C", {ext(0x4D)}},
      {"home end", "\x1b[H\x1b[F\x1b[1~\x1b[4~", {ext(0x47), ext(0x4F), ext(0x47), ext(0x4F)}},
      {"insert delete pages",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {ext(0x52), ext(0x53), ext(0x49), ext(0x51)}},
      {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E)}},
      {"F5-F12",
       "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
       {ext(0x3F), ext(0x40), ext(0x44), ext(0x85), ext(0x86)}},
      {"Linux console F1", "\x1b[[A", {ext(0x3B)}},
      {"hot keys in xterm's modified form: Ctrl+F5, Ctrl+Alt+F5, Ctrl+F11, Ctrl+F12",
       "\x1b[15;5~\x1b[15;7~\x1b[23;5~\x1b[24;5~",
       {hot(platform::Hotkey::screenshot), hot(platform::Hotkey::record),
        hot(platform::Hotkey::slower), hot(platform::Hotkey::faster)}},
      {"Alt+P pauses", "\x1bp\x1bP", {hot(platform::Hotkey::pause), hot(platform::Hotkey::pause)}},
      {"Ctrl+Shift+F5 records too", "\x1b[15;6~", {hot(platform::Hotkey::record)}},
      {"other modifiers stay keys: Shift+F5, Alt+F5, Ctrl+Shift+F12",
       "\x1b[15;2~\x1b[15;3~\x1b[24;6~",
       {ext(0x3F), ext(0x3F), ext(0x86)}},
      {"Shift+Tab", "\x1b[Z", {ext(0x0F)}},
      {"Alt+letter",
       "\x1bq\x1b"
       "A",
       {ext(0x10), ext(0x1E)}},
      {"unknown sequence dropped",
       "\x1b[?99y"
       "x",
       {key('x')}},
      {"Esc Esc", "\x1b\x1b", {key(27), key(27)}},
      {"lone Esc", "\x1b", {key(27)}},
      {"Esc and a sign", "\x1b.", {key(27), key('.')}},
      {"cut-off sequence: Esc and its characters", "\x1b[", {key(27), key('[')}},
      {"SGR mouse press, motion, release",
       "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m",
       {mouse(Mouse::press, 0, 9, 4), mouse(Mouse::move, 0, 10, 4),
        mouse(Mouse::release, 0, 10, 4)}},
      {"SGR right and middle",
       "\x1b[<2;1;1M\x1b[<1;1;1M",
       {mouse(Mouse::press, 1, 0, 0), mouse(Mouse::press, 2, 0, 0)}},
      {"SGR motion without button", "\x1b[<35;3;4M", {mouse(Mouse::move, -1, 2, 3)}},
      {"legacy report press, move, release",
       "\x1b[M !!\x1b[M@\"!\x1b[M#\"!",
       {mouse(Mouse::press, 0, 0, 0), mouse(Mouse::move, 0, 1, 0), mouse(Mouse::release, 0, 1, 0),
        mouse(Mouse::release, 1, 1, 0), mouse(Mouse::release, 2, 1, 0)}},
      {"SGR wheel ignored",
       "\x1b[<64;3;4M"
       "k",
       {key('k')}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.want) << c.name;
}

// Passes the clock by hand around the deadline: one millisecond early gives nothing, the deadline
// itself gives the Esc key.
TEST(TerminalInput, LoneEscWaitsForTheRestOfASequence) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.feed("\x1b", 100, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), 100 + InputDecoder::kEscWaitMs);
  d.expire(100 + InputDecoder::kEscWaitMs - 1, out);
  EXPECT_TRUE(out.empty()) << "too early to call it a lone Esc";
  // The rest of the sequence arrives in two more reads with no expire() between them, so the three
  // bytes must join into one arrow key and leave no deadline behind.
  d.feed("[", 110, out);
  d.feed("A", 120, out);
  EXPECT_EQ(out, std::vector{ext(0x48)}) << "a sequence split over reads is one key";
  EXPECT_FALSE(d.deadline().has_value());

  d.feed("\x1b", 200, out);
  d.expire(200 + InputDecoder::kEscWaitMs, out);
  // The list was not cleared, so the arrow from the first half still stands before the Esc.
  EXPECT_EQ(out, (std::vector{ext(0x48), key(27)}));
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(TerminalInput, SplitUtf8AndLongNoiseAreHandled) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.feed("\xC3", 0, out);
  d.feed("\xA9", 5, out);
  // C3 A9 is U+00E9, which is 130 in code page 437. Comparing the whole list also shows that the
  // first byte alone gave no event.
  EXPECT_EQ(out, std::vector{key(130)}) << "é split over two reads";
  out.clear();
  d.feed("\x1b[" + std::string(100, '1'), 0, out);  // never ends: not held for ever
  d.feed("z", 1, out);
  d.expire(1000, out);
  // Stops the test here if nothing came out, since front() and back() need a non-empty list.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front(), key(27));
  EXPECT_EQ(out.back(), key('z'));
  EXPECT_FALSE(d.deadline().has_value());
}

// Feeds `bytes` in reads of `size` bytes at the same moment, then lets the Esc wait run out.
std::vector<InputEvent> decode_in_reads(const std::string& bytes, std::size_t size) {
  // The size must not be 0, or the loop below would never advance. The last read may be shorter,
  // as substr stops at the end.
  InputDecoder d;
  std::vector<InputEvent> out;
  for (std::size_t at = 0; at < bytes.size(); at += size) d.feed(bytes.substr(at, size), 0, out);
  d.expire(InputDecoder::kEscWaitMs, out);
  return out;
}

TEST(TerminalInput, KeysDoNotDependOnHowTheBytesAreSplitIntoReads) {
  // With Esc, [ and the final letter, 62 digits make 65 bytes; 61 digits make 64, the longest
  // sequence still taken as a key.
  const std::string long_params = std::string(62, '1');
  // The third input puts a key on each side of the overlong sequence, to show that its neighbours
  // survive. The last two mix mouse reports, hot keys and UTF-8, including a character broken off
  // by a z.
  const std::string inputs[] = {
      "\x1b[" + long_params + "A",           // one byte past the longest sequence
      "\x1b[" + std::string(61, '1') + "A",  // the longest that is still a key
      "x\x1b[" + long_params + "Ay",
      "\x1b[<0;10;5M\x1b[<0;10;5m\xc3\xa9\x1b\x1b\x1b[[A\x1bOP\x1b[M #!",
      "\x1b[15;5~\x1bx\x1b[Z\xe2\x82\xacq\xe2\x82z\x7f",
  };
  for (const std::string& bytes : inputs) {
    // The single read is the reference for every split. It is not itself checked in this loop.
    const std::vector<InputEvent> whole = decode(bytes);
    for (std::size_t size = 1; size < bytes.size(); ++size)
      EXPECT_EQ(decode_in_reads(bytes, size), whole) << "reads of " << size << " bytes";
    // Every single split point too.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      InputDecoder d;
      std::vector<InputEvent> out;
      d.feed(bytes.substr(0, cut), 0, out);
      d.feed(bytes.substr(cut), 0, out);
      d.expire(InputDecoder::kEscWaitMs, out);
      EXPECT_EQ(out, whole) << "cut after " << cut << " bytes";
    }
  }
  // Splits that agree could still agree on a wrong answer, so both sides of the length limit are
  // also checked against fixed results.
  EXPECT_EQ(decode("\x1b[" + std::string(61, '1') + "A"), std::vector{ext(0x48)});
  const std::vector<InputEvent> noise = decode("\x1b[" + long_params + "A");
  ASSERT_EQ(noise.size(), 65u) << "Esc, then [, 62 digits and A as typed";
  EXPECT_EQ(noise.front(), key(27));
  EXPECT_EQ(noise.back(), key('A'));
}

}  // namespace

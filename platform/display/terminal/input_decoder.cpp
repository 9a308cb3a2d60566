#include "platform/display/terminal/input_decoder.h"

#include <algorithm>

#include "platform/console/cp437.h"
#include "platform/display/terminal/sequence_parameters.h"
#include "platform/runtime/display.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = 0x1b;
constexpr std::size_t kLongestSequence = 64;  // anything longer is noise, not a key
constexpr std::size_t kLongestString = 4096;  // a terminal's reply in a control string

// "ESC P" starts a device control string (a terminal's reply) rather than Alt+P when a
// parameter or a reply's marker follows at once.
bool starts_control_string(std::string_view s) {
  if (s.size() < 2 || s[0] != kEsc) return false;
  if (s[1] == '_') return true;
  return s[1] == 'P' && s.size() > 2 &&
         std::string_view(">=!$+0123456789").find(s[2]) != std::string_view::npos;
}

InputEvent key(uint8_t c) { return {InputEvent::Kind::key, c}; }
InputEvent extended(uint8_t scan) { return {InputEvent::Kind::extended_key, scan}; }
InputEvent hot(Hotkey h) { return {InputEvent::Kind::hotkey, uint8_t(h)}; }

// "ESC [ n ; m ~" with modifiers m (1 + Shift 1, Alt 2, Ctrl 4) that make a hot key.
std::optional<Hotkey> tilde_hotkey(int n, int m) {
  constexpr int kCtrl = 5, kCtrlShift = 6, kCtrlAlt = 7;
  if (n == 15 && m == kCtrl) return Hotkey::screenshot;
  // Ctrl+Shift+F5 records too: desktops on Linux keep Ctrl+Alt+F5 to switch to a console.
  if (n == 15 && (m == kCtrlAlt || m == kCtrlShift)) return Hotkey::record;
  if (n == 23 && m == kCtrl) return Hotkey::slower;
  if (n == 24 && m == kCtrl) return Hotkey::faster;
  return std::nullopt;
}

// PC scan codes of Alt with a letter or digit.
std::optional<uint8_t> alt_scan_code(char c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr uint8_t kRowStart[] = {0x10, 0x1E, 0x2C};
  if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (int r = 0; r < 3; ++r) {
    const std::size_t i = kRows[r].find(c);
    if (i != std::string_view::npos) return uint8_t(kRowStart[r] + i);
  }
  if (c >= '1' && c <= '9') return uint8_t(0x78 + (c - '1'));
  if (c == '0') return uint8_t(0x81);
  return std::nullopt;
}

// The scan code of "ESC [ n ~".
std::optional<uint8_t> tilde_scan_code(int n) {
  switch (n) {
    case 1:
    case 7:
      return 0x47;  // Home
    case 2:
      return 0x52;  // Insert
    case 3:
      return 0x53;  // Delete
    case 4:
    case 8:
      return 0x4F;  // End
    case 5:
      return 0x49;  // Page Up
    case 6:
      return 0x51;  // Page Down
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return uint8_t(0x3B + (n - 11));  // F1-F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return uint8_t(0x40 + (n - 17));  // F6-F10
    case 23:
      return 0x85;  // F11
    case 24:
      return 0x86;  // F12
    default:
      return std::nullopt;
  }
}

// The scan code of "ESC [ ... c" or "ESC O c" for a final letter.
std::optional<uint8_t> letter_scan_code(char c) {
  switch (c) {
    case 'A':
      return 0x48;  // Up
    case 'B':
      return 0x50;  // Down
    case 'C':
      return 0x4D;  // Right
    case 'D':
      return 0x4B;  // Left
    case 'H':
      return 0x47;  // Home
    case 'F':
      return 0x4F;  // End
    case 'P':
      return 0x3B;  // F1-F4
    case 'Q':
      return 0x3C;
    case 'R':
      return 0x3D;
    case 'S':
      return 0x3E;
    default:
      return std::nullopt;
  }
}

// A mouse report: button code `b` as the terminal encodes it, at cell (col, row) from 0.
void mouse_report(int b, int col, int row, bool release, std::vector<InputEvent>& out) {
  if (b & (64 | 128)) return;  // wheel and extra buttons: the PC mouse has none
  static constexpr int kButton[4] = {0, 2, 1, -1};  // terminal left, middle, right, none
  InputEvent e{InputEvent::Kind::mouse};
  e.col = col;
  e.row = row;
  e.button = kButton[b & 3];
  if (release)
    e.action = InputEvent::Mouse::release;
  else if ((b & 32) || e.button < 0)
    e.action = InputEvent::Mouse::move;
  else
    e.action = InputEvent::Mouse::press;
  if (e.action != InputEvent::Mouse::move && e.button < 0) return;
  out.push_back(e);
}

// "ESC [ < b ; x ; y M|m": the pointer at cell (x, y), counted from 1.
void sgr_mouse(std::string_view params, char final, std::vector<InputEvent>& out) {
  const std::vector<int> p = sequence_parameters(params);
  if (p.size() != 3 || p[1] < 1 || p[2] < 1) return;
  mouse_report(p[0], p[1] - 1, p[2] - 1, final == 'm', out);
}

// "ESC [ M b x y", each a byte plus 32, from a terminal that ignored the request for SGR
// reports. A release does not say which button: all of them go up.
void legacy_mouse(std::string_view bytes, std::vector<InputEvent>& out) {
  const int b = uint8_t(bytes[0]) - 32, col = uint8_t(bytes[1]) - 33, row = uint8_t(bytes[2]) - 33;
  if (b < 0 || col < 0 || row < 0) return;
  if ((b & (3 | 32 | 64)) == 3) {
    for (int button : {0, 1, 2}) {
      InputEvent e{InputEvent::Kind::mouse};
      e.col = col;
      e.row = row;
      e.button = button;
      e.action = InputEvent::Mouse::release;
      out.push_back(e);
    }
    return;
  }
  mouse_report(b, col, row, false, out);
}

}  // namespace

bool InputDecoder::decode_one(std::vector<InputEvent>& out, bool final) {
  const std::string_view s = pending_;
  const auto b0 = uint8_t(s[0]);
  std::size_t used = 1;
  if (b0 == kEsc) {
    if (s.size() == 1) {
      if (!final) return false;
      out.push_back(key(27));
    } else if (s.size() == 2 && s[1] == 'P' && !final) {
      return false;  // Alt+P or a reply's start: the next byte, or the Esc wait, tells
    } else if (starts_control_string(s)) {
      // A terminal's reply (to the start-up queries, perhaps late): never keys. Up to the
      // string terminator, ESC \ or BEL; one cut short for good is dropped too.
      std::size_t i = 2;
      while (i < s.size() && s[i] != '\x07' &&
             !(s[i] == kEsc && i + 1 < s.size() && s[i + 1] == '\\'))
        ++i;
      if (i >= s.size()) {
        if (!final && s.size() < kLongestString) return false;
        used = s.size();
      } else {
        used = i + (s[i] == '\x07' ? 1 : 2);
      }
    } else if (s[1] == '[' || s[1] == 'O') {
      // CSI: parameters and intermediates, then one final byte; SS3: one final byte. The
      // Linux console's "ESC [ [ A" for F1-F5 is a CSI whose final byte follows a '['.
      std::size_t i = 2;
      const bool csi = s[1] == '[';
      const bool linux_f = csi && s.size() > 2 && s[2] == '[';
      if (linux_f) i = 3;
      // The sequence's own length decides, never how much input follows it: the same bytes
      // decode the same however they are split into reads.
      const std::size_t end = std::min(s.size(), kLongestSequence);
      while (csi && !linux_f && i < end && uint8_t(s[i]) >= 0x20 && uint8_t(s[i]) <= 0x3F) ++i;
      if (i >= end) {
        if (!final && i < kLongestSequence) return false;
        // Given up on: Esc, and the rest as typed characters.
        out.push_back(key(27));
        pending_.erase(0, 1);
        return true;
      }
      const char fin = s[i];
      used = i + 1;
      if (uint8_t(fin) < 0x40 || uint8_t(fin) > 0x7E) {
        used = i;  // broken off by another byte: drop what came before it
      } else if (linux_f) {
        if (fin >= 'A' && fin <= 'E') out.push_back(extended(uint8_t(0x3B + (fin - 'A'))));
      } else if (csi && i == 2 && fin == 'M') {
        if (s.size() < 6 && !final) return false;  // its three bytes are still coming
        if (s.size() >= 6) {
          legacy_mouse(s.substr(3, 3), out);
          used = 6;
        }
      } else if (csi && i > 2 && (s[2] == '?' || s[2] == '>' || s[2] == '=')) {
        // A private marker: a terminal's reply (device attributes, graphics attributes), not
        // a key; "ESC [ ? 1 ; 0 ; 256 S" is no F4.
      } else if (csi && s[2] == '<' && (fin == 'M' || fin == 'm')) {
        sgr_mouse(s.substr(3, i - 3), fin, out);
      } else if (csi && fin == '~') {
        const std::vector<int> p = sequence_parameters(s.substr(2, i - 2));
        if (auto h = tilde_hotkey(p[0], p.size() > 1 ? p[1] : 1))
          out.push_back(hot(*h));
        else if (auto sc = tilde_scan_code(p[0]))
          out.push_back(extended(*sc));
      } else if (csi && fin == 'Z') {
        out.push_back(extended(0x0F));  // Shift+Tab
      } else if (auto sc = letter_scan_code(fin)) {
        out.push_back(extended(*sc));
      }
    } else if (s[1] == kEsc) {
      out.push_back(key(27));  // Esc pressed twice: the first is a key of its own
    } else if (s[1] == 'p' || s[1] == 'P') {
      out.push_back(hot(Hotkey::pause));  // Alt+P
      used = 2;
    } else if (auto sc = alt_scan_code(s[1])) {
      out.push_back(extended(*sc));
      used = 2;
    } else {
      out.push_back(key(27));
    }
  } else if (b0 >= 0x80) {
    char32_t c = 0;
    if (decode_utf8(s, c, used)) {
      if (auto k = cp437_from_unicode(c)) out.push_back(key(*k));
    } else if (used == 0) {
      if (!final) return false;
      used = 1;  // cut short for good: drop the lead byte
    }
  } else {
    out.push_back(key(b0 == 127 ? 8 : b0));  // the Backspace key sends DEL
  }
  pending_.erase(0, used);
  return true;
}

void InputDecoder::feed(std::string_view bytes, int64_t now_ms, std::vector<InputEvent>& out) {
  const bool was_waiting = !pending_.empty();
  pending_.append(bytes);
  const std::size_t before = pending_.size();
  while (!pending_.empty() && decode_one(out, false)) {
  }
  // Bytes left waiting start their wait now unless they were already waiting.
  if (!pending_.empty() && (!was_waiting || pending_.size() != before)) pending_since_ = now_ms;
}

void InputDecoder::expire(int64_t now_ms, std::vector<InputEvent>& out) {
  if (pending_.empty() || now_ms - pending_since_ < kEscWaitMs) return;
  while (!pending_.empty()) decode_one(out, true);
}

std::optional<int64_t> InputDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + kEscWaitMs;
}

}  // namespace platform::terminal

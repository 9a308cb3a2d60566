#include "platform/display/web/key_translation.h"

#include "platform/console/cp437.h"

namespace platform::web {
namespace {

struct Named {
  std::string_view name;
  KeyAction action;
};

constexpr KeyAction byte(uint8_t b) { return {KeyAction::byte, b}; }
constexpr KeyAction scan(uint8_t s) { return {KeyAction::extended, s}; }

constexpr Named kNamed[] = {
    {"Enter", byte(13)},    {"Backspace", byte(8)},    {"Escape", byte(27)},
    {"Tab", byte(9)},       {"Home", scan(0x47)},      {"ArrowUp", scan(0x48)},
    {"PageUp", scan(0x49)}, {"ArrowLeft", scan(0x4B)}, {"ArrowRight", scan(0x4D)},
    {"End", scan(0x4F)},    {"ArrowDown", scan(0x50)}, {"PageDown", scan(0x51)},
    {"Insert", scan(0x52)}, {"Delete", scan(0x53)},    {"F1", scan(0x3B)},
    {"F2", scan(0x3C)},     {"F3", scan(0x3D)},        {"F4", scan(0x3E)},
    {"F5", scan(0x3F)},     {"F6", scan(0x40)},        {"F7", scan(0x41)},
    {"F8", scan(0x42)},     {"F9", scan(0x43)},        {"F10", scan(0x44)},
    {"F11", scan(0x85)},    {"F12", scan(0x86)},
};

constexpr KeyAction hot(Hotkey h) { return {KeyAction::hotkey, uint8_t(h)}; }

// The platform's keys, or none. Ctrl+Break arrives as "Cancel" on some systems, as Ctrl with
// "Pause" on others.
KeyAction platform_key(std::string_view key, bool ctrl, bool alt, bool shift) {
  if (ctrl && !alt && (key == "c" || key == "C")) return {KeyAction::interrupt, 0};
  if (ctrl && (key == "Pause" || key == "Cancel")) return {KeyAction::interrupt, 0};
  // Ctrl+Shift+F5 records too: desktops on Linux keep Ctrl+Alt+F5 to switch to a console.
  if (ctrl && key == "F5") return hot(alt || shift ? Hotkey::record : Hotkey::screenshot);
  if (ctrl && !alt && key == "F11") return hot(Hotkey::slower);
  if (ctrl && !alt && key == "F12") return hot(Hotkey::faster);
  if (alt && !ctrl && (key == "Pause" || key == "p" || key == "P")) return hot(Hotkey::pause);
  if (alt && !ctrl && key == "Enter") return {KeyAction::toggle_fullscreen, 0};
  return {};
}

}  // namespace

KeyAction translate_key(std::string_view key, bool ctrl, bool alt, bool shift) {
  if (const KeyAction p = platform_key(key, ctrl, alt, shift); p.kind != KeyAction::none) return p;
  for (const Named& n : kNamed)
    if (key == n.name) return n.action;
  char32_t c = 0;
  std::size_t used = 0;
  if (!decode_utf8(key, c, used) || used != key.size()) return {};  // "Shift", "Dead", ...
  // Ctrl+letter gives its control code, as on the PC. Ctrl with Alt is AltGr on many layouts:
  // its character counts.
  if (ctrl && !alt) {
    if (c >= 'a' && c <= 'z') return byte(uint8_t(c - 'a' + 1));
    if (c >= 'A' && c <= 'Z') return byte(uint8_t(c - 'A' + 1));
    return {};
  }
  if (c < 32 || c == 127) return {};
  if (const auto b = cp437_from_unicode(c)) return byte(*b);
  return {};
}

}  // namespace platform::web

#include "platform/display/window/key_translation.h"

#include "platform/console/cp437.h"

namespace platform::window {

KeyAction translate_key(SDL_Keycode key, uint16_t modifiers) {
  const bool alt = modifiers & KMOD_ALT;
  const bool ctrl = modifiers & KMOD_CTRL;
  if (ctrl && (key == SDLK_c || key == SDLK_PAUSE)) return {KeyAction::interrupt, 0};
  const auto hot = [](Hotkey h) { return KeyAction{KeyAction::hotkey, uint8_t(h)}; };
  const bool shift = modifiers & KMOD_SHIFT;
  // Ctrl+Shift+F5 records too: desktops on Linux keep Ctrl+Alt+F5 to switch to a console.
  if (ctrl && key == SDLK_F5) return hot(alt || shift ? Hotkey::record : Hotkey::screenshot);
  if (ctrl && !alt && key == SDLK_F11) return hot(Hotkey::slower);
  if (ctrl && !alt && key == SDLK_F12) return hot(Hotkey::faster);
  if (alt && !ctrl && (key == SDLK_PAUSE || key == SDLK_p)) return hot(Hotkey::pause);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return {KeyAction::toggle_fullscreen, 0};
      return {KeyAction::byte, 13};
    case SDLK_BACKSPACE:
      return {KeyAction::byte, 8};
    case SDLK_ESCAPE:
      return {KeyAction::byte, 27};
    case SDLK_TAB:
      return {KeyAction::byte, 9};
    case SDLK_HOME:
      return {KeyAction::extended, 0x47};
    case SDLK_UP:
      return {KeyAction::extended, 0x48};
    case SDLK_PAGEUP:
      return {KeyAction::extended, 0x49};
    case SDLK_LEFT:
      return {KeyAction::extended, 0x4B};
    case SDLK_RIGHT:
      return {KeyAction::extended, 0x4D};
    case SDLK_END:
      return {KeyAction::extended, 0x4F};
    case SDLK_DOWN:
      return {KeyAction::extended, 0x50};
    case SDLK_PAGEDOWN:
      return {KeyAction::extended, 0x51};
    case SDLK_INSERT:
      return {KeyAction::extended, 0x52};
    case SDLK_DELETE:
      return {KeyAction::extended, 0x53};
    case SDLK_F11:
      return {KeyAction::extended, 0x85};
    case SDLK_F12:
      return {KeyAction::extended, 0x86};
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10)
    return {KeyAction::extended, uint8_t(0x3B + (key - SDLK_F1))};
  // Ctrl+letter gives its control code, as on the PC; the text path never sees it.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z)
    return {KeyAction::byte, uint8_t(key - SDLK_a + 1)};
  return {};
}

std::vector<uint8_t> text_to_cp437(std::string_view utf8) {
  std::vector<uint8_t> bytes;
  while (!utf8.empty()) {
    char32_t c = 0;
    std::size_t used = 0;
    if (!decode_utf8(utf8, c, used)) {
      utf8.remove_prefix(used ? used : utf8.size());
      continue;
    }
    utf8.remove_prefix(used);
    if (c < 32 || c == 127) continue;
    if (const auto b = cp437_from_unicode(c)) bytes.push_back(*b);
  }
  return bytes;
}

}  // namespace platform::window

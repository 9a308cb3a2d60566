#include "platform/mouse_driver/mouse_driver.h"

namespace platform {
namespace {

struct Pointer {
  int x = 0, y = 0;
  bool buttons[3] = {};
};

Pointer pointer;

}  // namespace

void mouse_moved_to_pixel(int x, int y) {
  pointer.x = x;
  pointer.y = y;
}

void mouse_button_changed(int button, bool down) {
  if (button >= 0 && button < 3) pointer.buttons[button] = down;
}

bool mouse_cursor_shown() { return false; }

void mouse_cursor_pixel(int& x, int& y) {
  x = pointer.x;
  y = pointer.y;
}

}  // namespace platform

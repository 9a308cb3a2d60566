/*
 * Draws text by plotting the set bits of each character's glyph and moving 8 pixels right per
 * byte; clear bits leave the background untouched, and null text draws nothing.
 */
#include <cstring>

#include "platform/font/font8x8.h"
#include "platform/graphics/drawing.h"
#include "platform/graphics/graphics_queries.h"

namespace platform {

void outtextxy(int x, int y, const char* text) {
  const Surface screen = machine.screen();
  const Rect clip = clip_rect();
  const auto color = uint8_t(graphics_state().color);
  const Point o = viewport_origin();
  long left = o.x + long(x);
  const long top = o.y + long(y);
  for (const char* p = text; p && *p; ++p, left += 8) {
    // The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
    const Glyph& glyph = font8x8[uint8_t(*p)];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if ((glyph[std::size_t(row)] >> (7 - col)) & 1) {
          // Tested as long, before the narrowing to int.
          const long px = left + col, py = top + row;
          if (px >= clip.left() && px <= clip.right() && py >= clip.top() && py <= clip.bottom())
            plot(screen, clip, {int(px), int(py)}, color);
        }
  }
  note_draw();
}

int text_width(const char* text) { return text ? int(8 * std::strlen(text)) : 0; }
int text_height(const char*) { return 8; }

}  // namespace platform

#include "graph/widgets.h"

#include "platform/graphics/graphics_library.h"

using platform::bar;
using platform::floodfill;
using platform::kSolidFill;
using platform::line;
using platform::outtextxy;
using platform::pieslice;
using platform::rectangle;
using platform::setcolor;
using platform::setfillstyle;

namespace {

// Coordinates are 16-bit: an offset past the range wraps, as the 16-bit sum did.
int16_t at(int16_t v, int d) { return int16_t(v + d); }

}  // namespace

void barra(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  setfillstyle(kSolidFill, 0);
  bar(x1, y1, x2, y2);
  setcolor(10);
  rectangle(x1, y1, x2, y2);
  setcolor(15);
  rectangle(at(x1, 1), at(y1, 1), at(x2, -1), at(y2, -1));
  setcolor(20);
  rectangle(at(x1, 2), at(y1, 2), at(x2, -2), at(y2, -2));
}

void tasto(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* titolo) {
  if (y1 == 0) y1 = at(y0, 14);
  setcolor(60);
  rectangle(x0, y0, x1, y1);
  // Dark edges first, so that the light ones own the two corners where they meet.
  setcolor(11);
  line(at(x1, -1), at(y1, -1), at(x1, -1), at(y0, 1));
  line(at(x1, -1), at(y1, -1), at(x0, 1), at(y1, -1));
  setcolor(13);
  line(at(x1, -2), at(y1, -2), at(x1, -2), at(y0, 2));
  line(at(x1, -2), at(y1, -2), at(x0, 2), at(y1, -2));
  setcolor(21);
  line(at(x0, 1), at(y0, 1), at(x1, -1), at(y0, 1));
  line(at(x0, 1), at(y0, 1), at(x0, 1), at(y1, -1));
  setcolor(19);
  line(at(x0, 2), at(y0, 2), at(x1, -2), at(y0, 2));
  line(at(x0, 2), at(y0, 2), at(x0, 2), at(y1, -2));
  setfillstyle(kSolidFill, 16);
  bar(at(x0, 3), at(y0, 3), at(x1, -3), at(y1, -3));
  setcolor(60);
  outtextxy(at(x0, 4), at(y0, 4), titolo);
}

void sibrot(int16_t x, int16_t y) {
  if (x == 0 && y == 0) {
    x = 640;
    y = 450;
  }
  x = at(x, -27);
  y = at(y, 12);
  // Rings of 8 and 7 around a black disc.
  setfillstyle(kSolidFill, 8);
  setcolor(8);
  pieslice(at(x, 10), at(y, 5), 0, 360, 12);
  setfillstyle(kSolidFill, 7);
  setcolor(7);
  pieslice(at(x, 10), at(y, 5), 0, 360, 11);
  setfillstyle(kSolidFill, 0);
  setcolor(0);
  pieslice(at(x, 10), at(y, 5), 0, 360, 10);
  // The glyph: two strokes rising to the right, closing a parallelogram and a leg.
  setcolor(8);
  line(x, at(y, 10), at(x, 10), y);
  line(at(x, 7), at(y, 10), at(x, 17), y);
  line(at(x, 10), y, at(x, 10), at(y, 7));
  line(at(x, 7), at(y, 10), at(x, 7), at(y, 3));
  line(at(x, 17), y, at(x, 17), at(y, 10));
  line(at(x, 14), at(y, 3), at(x, 14), at(y, 10));
  line(at(x, 14), at(y, 10), at(x, 17), at(y, 10));
  setfillstyle(kSolidFill, 7);
  floodfill(at(x, 9), at(y, 2), 8);
  floodfill(at(x, 16), at(y, 2), 8);
}

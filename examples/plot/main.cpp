// Plots a fractal point by point into a plot window in world coordinates, on the 640 x 480
// mode, then shows the world coordinates under the mouse until Esc or q.

#include <cstdio>

#include "examples/plot/fractal.h"
#include "examples/plot/pointer.h"
#include "mouse/mouse.h"
#include "platform/console/keyboard.h"
#include "platform/graphics/graphics_library.h"
#include "platform/graphics/graphics_queries.h"
#include "platform/runtime/runtime.h"
#include "pro/pro.h"

using namespace platform;

namespace {

constexpr int16_t kSteps = 64;
constexpr int kStatusY = 456;

// The world point that the window plots at its column i, row j counted from the bottom.
punto2D world_at(const pro_finestra& w, int i, int j) {
  // Half a pixel in, so that truncation lands each point on its own pixel.
  return punto2D(w.fminx + (i + 0.5) / w.kx, w.fminy + (j - 0.5) / w.ky);
}

void plot_fractal(pro_finestra& w) {
  const int width = w.maxx - w.minx, height = w.maxy - w.miny;
  for (int i = 0; i <= width; ++i) {
    for (int j = 0; j <= height; ++j) {
      punto2D P = world_at(w, i, j);
      P.color = escape_color(escape_steps(P.x, P.y, kSteps), kSteps);
      w.show(P);
    }
    if (kbhit()) platform::exit(0);  // a key ends the program at once, as in LAND1
  }
}

// The world position under the mouse, or a blank line when the cursor is outside.
void show_status(const pro_finestra& w, int16_t mx, int16_t my, bool inside) {
  setfillstyle(kSolidFill, 0);
  bar(0, kStatusY, 639, kStatusY + 7);
  if (!inside) return;
  const punto2D P = world_at(w, mx - w.minx, w.maxy - my);
  char text[64];
  std::snprintf(text, sizeof text, "x = %+.5f   y = %+.5f", P.x, P.y);
  setcolor(15);
  outtextxy(320 - text_width(text) / 2, kStatusY, text);
}

}  // namespace

int main() {
  int driver = 10, mode = 2;
  initgraph(&driver, &mode, "");
  mouseinit();
  mostramouse();

  setcolor(15);
  const char* title = "Insieme di Mandelbrot, punto per punto";
  outtextxy(320 - text_width(title) / 2, 16, title);
  pro_finestra w(64, 40, 575, 439);
  w.init_frattale(-2.25, -1.2, 0.75, 1.2);
  place_pointer(int16_t((w.minx + w.maxx) / 2), int16_t((w.miny + w.maxy) / 2));
  w.draw(1);  // the window's viewport stays in force while plotting
  plot_fractal(w);
  w.go_in_out(0);
  setcolor(7);
  const char* hint = "Esc o q: fine";
  outtextxy(639 - text_width(hint) - 8, 468, hint);

  int16_t last_x = -1, last_y = -1;
  bool last_inside = false, first = true;
  while (true) {
    if (kbhit()) {
      const int ch = getch();
      if (ch == 27 || ch == 'q') break;
    }
    const PointerPixel p = pointer_pixel();
    const int16_t mx = p.x, my = p.y;
    const bool inside = w.minx <= mx && mx <= w.maxx && w.miny <= my && my <= w.maxy;
    if (first || inside != last_inside || (inside && (mx != last_x || my != last_y))) {
      show_status(w, mx, my, inside);
      last_x = mx, last_y = my, last_inside = inside, first = false;
    }
  }
  closegraph();
  return 0;
}

// Draws a known picture with each installed library: the graphics utility library starts the
// screen and its palette, the platform fills a bar, the projection library turns a point, the
// mouse library finds the driver. Ends when a key is pressed (headless: at once, with Esc).

#include <cmath>
#include <cstdio>

#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/console/keyboard.h"
#include "platform/graphics/graphics_library.h"
#include "pro/pro.h"

int main() {
  grafica();
  grafica_palette();

  platform::setfillstyle(1, 100);
  platform::bar(10, 10, 49, 29);

  punto2D p(100, 50);
  p.rotax2D(punto2D(50, 50), 90);  // a quarter turn about (50, 50): to (50, 100)
  platform::putpixel(int(std::lround(p.x)), int(std::lround(p.y)), 200);

  platform::putpixel(0, 0, mouseinit() == -1 ? 150 : 1);

  std::printf("drawn\n");
  while (!platform::kbhit()) {
  }
  platform::getch();
  platform::closegraph();
  return 0;
}

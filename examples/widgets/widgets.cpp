// The graphics utility library's widgets on the 640 x 480 screen with the generated
// palette: a framed bar holding a wheel of turned spokes, a row of buttons sized to their
// titles, and the emblem badge at its standard point. Esc or q ends it; any other key beeps.

#include <cstdint>

#include "graph/graph.h"
#include "platform/console/keyboard.h"
#include "platform/graphics/graphics_library.h"
#include "platform/machine/fpu.h"

using namespace platform;

namespace {

// Graphics start-up as grafica does it, in the 640 x 480 mode of the same driver.
void grafica_640() {
  int driver = installuserdriver("SVGA256", detectSVGA256), mode = 2;
  initgraph(&driver, &mode, "");
}

// Spokes from (cx, cy), each the one before turned by 15 degrees, through the rainbow.
void wheel(double cx, double cy, double radius) {
  double x = cx + radius, y = cy;
  for (int k = 0; k < 24; ++k) {
    setcolor(63 + 8 * k);
    line(int(cx), int(cy), truncate_to_int16(x), truncate_to_int16(y));
    rotax(x, y, cx, cy, 15, x, y);
  }
}

// A row of buttons of the standard height, each as wide as its title needs.
void buttons(int16_t x, int16_t y, const char* const* titles, int count) {
  for (int i = 0; i < count; ++i) {
    const auto right = int16_t(x + 8 * lung_string(titles[i]) + 7);
    tasto(x, y, right, 0, titles[i]);
    x = int16_t(right + 12);
  }
}

}  // namespace

int main() {
  grafica_640();
  grafica_palette();

  setcolor(31);
  outtextxy(24, 16, "barra, tasto, sibrot");
  barra(20, 32, 619, 399);
  wheel(320, 216, 160);
  setcolor(26);
  outtextxy(32, 380, "Esc o q per uscire, un altro tasto suona");

  const char* const titles[] = {"Nuovo", "Apri", "Salva", "Stampa", "Esci"};
  buttons(20, 420, titles, 5);
  tasto(20, 446, 240, 466, "Un tasto alto 21 pixel");
  sibrot(0, 0);

  for (int16_t uscita = 0; uscita == 0;) {
    if (kbhit()) {
      const auto ch = int8_t(getch());
      if (ch == 27 || ch == 113)
        uscita = 1;
      else
        beep();
    }
  }
  closegraph();
  return 0;
}

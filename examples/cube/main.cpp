// A cube turning in perspective above a floor, on the 320 x 200 screen: the arrows (or a, d,
// w, s) and the mouse with its left button down turn it, + and - enlarge and shrink it (the eye
// moves back or nearer), Esc or q ends.

#include <cstdint>

#include "examples/cube/scene.h"
#include "examples/cube/view.h"
#include "graph/graph.h"
#include "mouse/mouse.h"
#include "platform/pc.h"

int main() {
  grafica();
  grafica_palette();
  const bool mouse = mouseinit() == -1;
  setcolor(24);
  outtextxy(0, 192, "Frecce, mouse: ruota  +/-: zoom  q: fine");

  View v;
  draw_scene(v);
  Pointer last;
  while (true) {
    View next = v;
    if (kbhit()) {
      const int key = getch();
      if (key == 27 || key == 'q') break;
      next = after_key(v, key, key == 0 ? getch() : 0);
    }
    if (mouse) {
      Pointer now;
      int16_t state, count;
      coordmouse(now.x, now.y);
      mouseottinfoppremuto(state, count, 0);  // state bit 0: the left button is down
      now.down = (state & 1) != 0;
      next = after_pointer(next, last, now);
    }
    if (!(next == v)) {
      v = next;
      draw_scene(v);
    }
  }
  closegraph();
  return 0;
}

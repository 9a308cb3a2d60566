// Shows the colours of the palette file m_graph.pal, a column each, until a key; without the
// file it ends with status 1 after the line that says so.

#include "graph/graph.h"
#include "platform/pc.h"

int main() {
  grafica();
  char palette[768];
  if (load_palette("m_graph.pal", palette) != 0) {
    closegraph();
    return 1;
  }
  set_palette(palette);
  for (int x = 0; x < 320; ++x) {
    setcolor(x % 256);
    line(x, 0, x, 199);
  }
  while (!kbhit()) {
  }
  getch();
  closegraph();
  return 0;
}

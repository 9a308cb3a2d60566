/*
 * Turns world points into viewport pixels with pro() and draws them through the graphics library.
 * The observer must be placed before a show(), as each projection reads it afresh.
 */
#include "pro/prospettiva.h"

#include "platform/graphics/graphics_library.h"

using platform::truncate_to_int16;

prospettiva::prospettiva(int16_t mx, int16_t my, int16_t mx1, int16_t my1)
    : pro_move(0), minx(mx), miny(my), maxx(mx1), maxy(my1), deltay(int16_t(my1 - my)), I(0, 0, 0) {
  osservatore(160, 170, 100);
}

void prospettiva::osservatore(int16_t kx, int16_t ky, int16_t kh) {
  I.x = kx;
  I.y = ky;
  I.h = kh;
}

void prospettiva::show(punto P) {
  if (pro_move == 0) platform::setviewport(minx, miny, maxx, maxy, 1);
  // With the observer at (160, 170, 100) and deltay 199, the point (360, 510, 0) shrinks to a
  // quarter of its offset: x = 160 + 50 = 210, y = 99 + 25 = 124.
  const punto2D real = pro(P);
  platform::putpixel(truncate_to_int16(real.x), truncate_to_int16(real.y), P.color);
  if (pro_move == 0) platform::setviewport(0, 0, 319, 199, 1);
}

void prospettiva::show(linea L) {
  if (pro_move == 0) platform::setviewport(minx, miny, maxx, maxy, 1);
  // Projecting the two ends is enough, since a central projection keeps straight lines straight.
  const punto2D real1 = pro(L.P1);
  const punto2D real2 = pro(L.P2);
  if (pro_move == 0) platform::setcolor(L.color);
  platform::line(truncate_to_int16(real1.x), truncate_to_int16(real1.y), truncate_to_int16(real2.x),
                 truncate_to_int16(real2.y));
  if (pro_move == 0) platform::setviewport(0, 0, 319, 199, 1);
}

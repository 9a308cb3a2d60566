/*
 * Frames a rectangle on the screen and plots points in it with y turned upward. With pro_move 0,
 * show() enters and leaves the window's viewport for each point; otherwise it relies on the
 * viewport that draw() or go_in_out() left in force. Once init_frattale() has run, show() also
 * applies the scale and offset computed there.
 */
#include "pro/pro_finestra.h"

#include "mouse/mouse.h"
#include "platform/graphics/graphics_library.h"

using namespace platform;

pro_finestra::pro_finestra(int16_t mx, int16_t my, int16_t mx1, int16_t my1) {
  if (mx < 0) mx = 0;
  if (my < 0) my = 0;
  if (mx1 > 639) mx1 = 639;
  if (my1 > 479) my1 = 479;
  minx = mx;
  miny = my;
  maxx = mx1;
  maxy = my1;
  fminx = minx;
  fminy = miny;
  fmaxx = maxx;
  fmaxy = maxy;
}

void pro_finestra::init_frattale(double fx, double fy, double fx1, double fy1) {
  frattale = 1;
  // An extent of exactly zero would make the scale below a division by zero.
  if (fx == fx1) fx1 = fx1 + 1;
  if (fy == fy1) fy1 = fy1 + 1;
  fminx = fx;
  fminy = fy;
  fmaxx = fx1;
  fmaxy = fy1;
  // With columns 0 to 200 and world x from -2 to 2, kx is 50 and ax is -100, so world x = 1 lands
  // on 50 + 100 = 150.
  kx = double(int16_t(maxx - minx)) / (fx1 - fx);
  ky = double(int16_t(maxy - miny)) / (fy1 - fy);
  ax = kx * fx;
  ay = ky * fy;
}

void pro_finestra::draw(int16_t kpro_move) {
  nascondimouse();
  const int tempcolor = getcolor();
  setcolor(15);
  rectangle(minx - 1, miny - 1, maxx + 1, maxy + 1);
  rectangle(minx - 2, miny - 2, maxx + 2, maxy + 2);
  setcolor(0);
  rectangle(minx, miny, maxx, maxy);
  rectangle(minx - 3, miny - 3, maxx + 3, maxy + 3);
  setfillstyle(kSolidFill, 9);
  bar(minx, miny, maxx, maxy);
  // Entered only after the frame is drawn, because the outer rings lie outside the window and its
  // viewport would clip them.
  go_in_out(kpro_move);
  pro_move = kpro_move;
  setcolor(tempcolor);
  mostramouse();
}

void pro_finestra::hide() {
  setfillstyle(kSolidFill, 1);
  bar(minx, miny, maxx, maxy);
}

void pro_finestra::go_in_out(int16_t dove) {
  if (dove)
    setviewport(minx, miny, maxx, maxy, 1);
  else
    setviewport(0, 0, 639, 479, 1);
}

namespace {

// Truncation toward zero into 16 bits, false when the value has no 16-bit result (NaN and
// infinities included) rather than wrapping it onto some other pixel.
bool to_pixel(double v, int16_t& out) {
  // The limits are open because truncation drops the fraction: 32767.9 still gives 32767 and
  // -32768.5 gives -32768.
  if (!(v > -32769.0 && v < 32768.0)) return false;
  out = int16_t(v);
  return true;
}

}  // namespace

void pro_finestra::show(punto2D P) {
  if (pro_move == 0) setviewport(minx, miny, maxx, maxy, 1);
  if (P.x > -100 && P.x < (fmaxx - fminx) + 100 && P.y > -100 && P.y < (fmaxy - fminy) + 100) {
    const double height = double(int16_t(maxy - miny));
    double x, y;
    if (frattale) {
      x = kx * P.x - ax;
      y = height - (ky * P.y - ay);
    } else {
      x = P.x;
      // Viewport rows count down from the top, so in a window with maxy - miny = 200 a point at y
      // = 30 goes to row 170.
      y = height - P.y;
    }
    int16_t px, py;
    if (to_pixel(x, px) && to_pixel(y, py)) putpixel(px, py, P.color);
  }
  if (pro_move == 0) setviewport(0, 0, 639, 479, 1);
}

/*
 * Turns mouse requests into driver calls: call() puts the function number in AX and the arguments
 * in BX, CX and DX, raises interrupt 33h and hands back the registers as the answer. The button
 * tests are built on the raw press and release queries, and the position functions convert x
 * between screen pixels and the driver's doubled units.
 */
#include "mouse/mouse.h"

#include "platform/bios/registers.h"

namespace {

// One driver call with AX = `function` and the given BX, CX, DX; every other register 0.
platform::Registers call(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  platform::Registers r;
  r.ax = function;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  platform::int86(0x33, r);
  return r;
}

// Screen x to the driver's, a 16-bit product.
uint16_t doubled(int16_t x) { return uint16_t(uint16_t(x) * 2u); }

}  // namespace

void mousereset() { call(0x0021); }

int16_t mousespremuto() {
  int16_t stato, conteggio;
  mouseottinfoppremuto(stato, conteggio, 0);
  return stato == 1;
}

int16_t mousesrilasciato() {
  int16_t stato, conteggio;
  mouseottinfoprilasciato(stato, conteggio, 0);
  // The query itself clears the driver's count, so a release polled while another button is still
  // down gives 0 here and is not reported by a later call.
  return stato == 0 && conteggio > 0;
}

int16_t mousedpremuto() {
  int16_t stato, conteggio;
  mouseottinfoppremuto(stato, conteggio, 1);
  return stato == 2;
}

int16_t mousedrilasciato() {
  int16_t stato, conteggio;
  mouseottinfoprilasciato(stato, conteggio, 1);
  return stato == 0 && conteggio > 0;
}

// With both buttons down the state word is 3, which equals neither 1 nor 2, so the result is 0.
int16_t mousepremuto() {
  if (mousespremuto()) return 1;
  return mousedpremuto();
}

int16_t mouseinit() {
  const int16_t ritorno = int16_t(call(0x0000).ax);
  return ritorno;
}

void mostramouse() { call(0x0001); }

void nascondimouse() { call(0x0002); }

void coordmouse(int16_t& x, int16_t& y) {
  const platform::Registers r = call(0x0003);
  const int16_t mx = int16_t(r.cx), my = int16_t(r.dx);
  x = int16_t(mx / 2);  // toward zero, as mx * 0.5 truncated
  y = my;
}

// The doubling keeps the low 16 bits, so 319 goes out as 638 and -1 as FFFEh, which is -2 when
// read as signed.
void mouseimpostaposizione(int16_t x, int16_t y) { call(0x0004, 0, doubled(x), uint16_t(y)); }

void mouseottinfoppremuto(int16_t& stato, int16_t& conteggio, int16_t pulsante) {
  const platform::Registers r = call(0x0005, uint16_t(pulsante));
  stato = int16_t(r.ax);
  conteggio = int16_t(r.bx);
}

void mouseottinfoprilasciato(int16_t& stato, int16_t& conteggio, int16_t pulsante) {
  const platform::Registers r = call(0x0006, uint16_t(pulsante));
  stato = int16_t(r.ax);
  conteggio = int16_t(r.bx);
}

void mouseimpostafinestra(int16_t minx, int16_t miny, int16_t maxx, int16_t maxy) {
  call(0x0007, 0, doubled(minx), doubled(maxx));
  call(0x0008, 0, uint16_t(miny), uint16_t(maxy));
}

int16_t getmouse(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t& mx, int16_t& my) {
  int16_t kx, ky;
  coordmouse(kx, ky);
  mx = kx;
  my = ky;
  return x <= kx && kx <= x1 && y <= ky && ky <= y1;
}

int16_t getmouse(int16_t x, int16_t y, int16_t x1, int16_t y1) {
  int16_t mx, my;
  return getmouse(x, y, x1, y1, mx, my);
}

#pragma once
// The mouse library: the mouse driver's services (interrupt 33h) as free functions. It keeps
// no state; positions are screen pixels, the driver counts the horizontal twice. Results of
// the queries are 1 or 0. Nothing is checked: a driver is assumed to answer, except by
// mouseinit.

#include <cstdint>

// Software reset (0021h); nothing read back.
void mousereset();
// Press data of the left button (0005h, clearing its press count): 1 when the left button
// and no other is down now.
int16_t mousespremuto();
// Release data of the left button (0006h, clearing its release count): 1 when no button is
// down now and the left one was released since the previous release-data call for it.
int16_t mousesrilasciato();
// As mousespremuto and mousesrilasciato for the right button (state word 2).
int16_t mousedpremuto();
int16_t mousedrilasciato();
// mousespremuto, and only when that gives 0, mousedpremuto.
int16_t mousepremuto();
// Resets the driver (0000h): FFFFh (-1) when one is installed, 0 when none is.
int16_t mouseinit();
// Show (0001h) and hide (0002h) the cursor; the driver counts hides against shows.
void mostramouse();
void nascondimouse();
// The cursor's position (0003h): x the driver's halved toward zero, y as it is.
void coordmouse(int16_t& x, int16_t& y);
// Puts the cursor at (x, y) (0004h; the driver keeps it inside its limits).
void mouseimpostaposizione(int16_t x, int16_t y);
// Raw press (0005h) and release (0006h) data for button `pulsante` (0 left, 1 right): the
// state word of all buttons and that button's count since the last such call, which the
// driver clears.
void mouseottinfoppremuto(int16_t& stato, int16_t& conteggio, int16_t pulsante);
void mouseottinfoprilasciato(int16_t& stato, int16_t& conteggio, int16_t pulsante);
// Confines the cursor to the rectangle: horizontal limits (0007h), then vertical (0008h).
void mouseimpostafinestra(int16_t minx, int16_t miny, int16_t maxx, int16_t maxy);
// 1 when the cursor lies in x..x1, y..y1 (inclusive, not normalised); the first form also
// writes the position into mx, my whatever the answer.
int16_t getmouse(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t& mx, int16_t& my);
int16_t getmouse(int16_t x, int16_t y, int16_t x1, int16_t y1);

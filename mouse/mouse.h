#pragma once
/// @file
/// The mouse library: the mouse driver's services (interrupt 33h) as free functions. It keeps
/// no state; positions are screen pixels, the driver counts the horizontal twice. Results of
/// the queries are 1 or 0. Nothing is checked: a driver is assumed to answer, except by
/// mouseinit.

#include <cstdint>

/// Software reset (0021h); nothing read back.
void mousereset();
/// Press data of the left button (0005h, clearing its press count): 1 when the left button
/// and no other is down now.
int16_t mousespremuto();
/// Release data of the left button (0006h, clearing its release count): 1 when no button is
/// down now and the left one was released since the previous release-data call for it.
int16_t mousesrilasciato();
/// As mousespremuto for the right button (state word 2).
int16_t mousedpremuto();
/// As mousesrilasciato for the right button.
int16_t mousedrilasciato();
/// mousespremuto, and only when that gives 0, mousedpremuto.
int16_t mousepremuto();
/// Resets the driver (0000h): FFFFh (-1) when one is installed, 0 when none is.
int16_t mouseinit();
/// Shows the cursor (0001h); the driver counts hides against shows, it shows at 0.
void mostramouse();
/// Hides the cursor (0002h), one more hide to count.
void nascondimouse();
/// The cursor's position (0003h) in screen pixels of the 320-wide mode: x the driver's halved
/// toward zero, y as it is.
void coordmouse(int16_t& x, int16_t& y);
/// Puts the cursor at screen pixel (x, y) of the 320-wide mode (0004h, x doubled into driver
/// units; the driver keeps it inside its limits).
void mouseimpostaposizione(int16_t x, int16_t y);
/// Raw press data (0005h) for button `pulsante` (0 left, 1 right): the state word of all
/// buttons (bit 0 left, bit 1 right down) and that button's presses since the last such call,
/// which the driver clears.
void mouseottinfoppremuto(int16_t& stato, int16_t& conteggio, int16_t pulsante);
/// Raw release data (0006h), as mouseottinfoppremuto for the releases.
void mouseottinfoprilasciato(int16_t& stato, int16_t& conteggio, int16_t pulsante);
/// Confines the cursor to the rectangle in screen pixels of the 320-wide mode: horizontal
/// limits (0007h, doubled into driver units), then vertical (0008h).
void mouseimpostafinestra(int16_t minx, int16_t miny, int16_t maxx, int16_t maxy);
/// 1 when the cursor lies in x..x1, y..y1 (screen pixels, inclusive, not normalised), else 0;
/// also writes the position into mx, my whatever the answer.
int16_t getmouse(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t& mx, int16_t& my);
/// 1 when the cursor lies in x..x1, y..y1, as the form above without the position.
int16_t getmouse(int16_t x, int16_t y, int16_t x1, int16_t y1);

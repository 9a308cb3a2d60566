#pragma once
/// @file
/// The one header a program includes to have the PC: the graphics library, the console
/// (text, integer input, the keyboard), the speaker, the delay and the clock, under the names
/// a program of the time called them by, in the global namespace.
///
/// The three libraries have headers of their own, already global: "graph/graph.h",
/// "pro/pro.h" and "mouse/mouse.h".
///
/// Coordinates: the graphics library takes viewport pixels (x to the right, y down, from the
/// viewport's top-left corner, which is the screen's until setviewport moves it); the mode's
/// screen is 320 x 200 (mode 0) or 640 x 480 (mode 2). The console counts text cells of
/// 8 x 8 pixels from 1.
///
/// Names that are the C library's too. `rand`, `srand`, `time` and `exit` are declared by
/// `<cstdlib>` and `<ctime>`, which nearly every C++ header pulls in; a second global declaration
/// of the same name and parameters is an error, and a macro would rename `std::rand` and every
/// member called `time` as well. So this header does not declare them globally: they stay
/// `platform::rand`, `platform::srand`, `platform::time` and `platform::exit`. Call them so, or
/// write `using platform::time;` (and the others) inside the function or the namespace of your
/// own that calls them: a declaration there hides the C library's name for that scope, and the
/// C library's functions stay what they are everywhere else. Text goes to the screen with
/// `put_text`; `printf` and `puts` remain the C library's and write to standard output only.
/// Every other name here is no C library function, and is made global with a using-declaration
/// of the platform's own function, so both names refer to one function.

#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/crt/crt.h"
#include "platform/graphics/graphics_library.h"
#include "platform/graphics/graphics_queries.h"
#include "platform/runtime/runtime.h"
#include "platform/speaker/speaker.h"

// The graphics library.
using platform::bar;
using platform::clearviewport;
using platform::closegraph;
using platform::floodfill;
using platform::getcolor;
using platform::initgraph;
using platform::installuserdriver;
using platform::line;
using platform::outtextxy;
using platform::pieslice;
using platform::putpixel;
using platform::rectangle;
using platform::setcolor;
using platform::setfillstyle;
using platform::setrgbpalette;
using platform::setviewport;

/// The last column of the screen in the current mode: 319 or 639 (screen pixels).
inline int getmaxx() { return platform::max_x(); }
/// The last row of the screen in the current mode: 199 or 479 (screen pixels).
inline int getmaxy() { return platform::max_y(); }
/// The colour index of viewport pixel (x, y); 0 off the screen.
inline unsigned getpixel(int x, int y) { return platform::get_pixel(x, y); }
/// The result of the last graphics operation that can fail (kGraphicsOk, kGraphicsError...);
/// reading it resets it to kGraphicsOk.
inline int graphresult() { return platform::graphics_result(); }

// The console: text on the screen at the text cursor, integers read, the keyboard.
using platform::getch;
using platform::gotoxy;
using platform::kbhit;
using platform::put_text;
using platform::read_int;
using platform::wherex;
using platform::wherey;

// The speaker and the delay.
using platform::delay;
using platform::nosound;
using platform::sound;

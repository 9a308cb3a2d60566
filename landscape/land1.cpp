#include "landscape/land1.h"

#include "graph/graph.h"
#include "landscape/magnet_row.h"
#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/console/poke_and_poll.h"
#include "platform/crt/crt.h"
#include "platform/graphics/graphics_library.h"
#include "platform/runtime/runtime.h"

namespace land1 {

using platform::clearviewport;
using platform::closegraph;
using platform::exit;
using platform::getch;
using platform::gotoxy;
using platform::kbhit;
using platform::put_text;
using platform::rand;
using platform::read_int;
using platform::setfillstyle;
using platform::srand;
using platform::time;

prospettiva p(0, 0, 319, 199);
HeightField land;
int16_t num_m = 0;
int16_t mg = 0;
int16_t time_m = 0;
int16_t min_h = 0;
int16_t uscita = 0;

int random(int n) {
  // 64-bit so that no n overflows; for the 16-bit values the program passes it is the
  // 32-bit product and quotient exactly.
  return int((int64_t(rand()) * n) / 32768);
}

void randomize() { srand(uint16_t(time())); }

void erase_land() {
  for (int kx = 0; kx <= 44; ++kx)
    for (int ky = 0; ky <= 44; ++ky) land[kx][ky] = 0.0f;
}

void new_land() {
  clearviewport();
  gotoxy(1, 1);
  put_text("Numero di magneti (5): ");
  read_int(num_m);
  put_text("\nForza dei magneti (10): ");
  read_int(mg);
  put_text("\nTempo di attivit\x85 (5): ");
  read_int(time_m);
  put_text("\nDistanza minima (5): ");
  read_int(min_h);
  gotoxy(1, 15);
  put_text("Magnete : ");
  gotoxy(1, 17);
  put_text("Tempo : ");
  move_land();
}

namespace {

// A step's pixels, plotted with a keyboard poll after each; true when a poll found a key. Out
// of line: the browser replaces a function by its optimised code only when it is called
// again, and the run's own loop, which never returns, would keep the plotting in its first,
// plain compilation.
[[gnu::noinline]] bool plot_step(const StepPlot& step) {
  return platform::poke_and_poll(step.offset, step.color, StepPlot::kSamples);
}

// Called through this pointer: the web build's final optimiser merges a function with a
// single caller into it whatever the compiler was told, and only a function whose address is
// taken stays whole.
bool (*volatile const plot_step_call)(const StepPlot&) = plot_step;

}  // namespace

void move_land() {
  clearviewport();
  // The bounds are 16-bit results, as the program's integers are; the counters are wider
  // so that a bound of 32767 still ends the loop.
  const int16_t last_magnet = int16_t(num_m - 1);
  // Nothing changes the projector or the strength during the run.
  const GridProjection projection(p);
  const int16_t strength = mg;
  for (int32_t k = 0; k <= last_magnet; ++k) {
    const auto mx = int16_t(random(45));
    const auto my = int16_t(random(45));
    const auto mh = int16_t(min_h + random(min_h));
    const Magnet magnet{mx, my, mh, strength};
    for (int32_t j = 0; j <= int16_t(time_m - random(int16_t(time_m - 1))); ++j) {
      // The step's arithmetic runs first, with no call in its way; then its pixels are
      // plotted and the keyboard polled one by one, so the screen and a key's moment are
      // those of one sample after the other (heights the program never reaches after a key
      // are never seen: it ends).
      StepPlot step;
      magnet_step(projection, magnet, land, step);
      if (plot_step_call(step)) exit(0);
    }
  }
}

void main() {
  // Zeroed, so that a short palette file leaves defined levels in the rest.
  char palette[768] = {};
  int8_t ch;
  grafica();
  if (load_palette("m_graph.pal", palette) == 0) set_palette(palette);
  setfillstyle(1, 0);
  randomize();
  erase_land();
  new_land();
  while (uscita == 0) {
    if (kbhit()) {
      ch = int8_t(getch());
      if (ch == 27 || ch == 113) uscita = 1;
    }
  }
  closegraph();
}

}  // namespace land1

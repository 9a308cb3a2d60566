// One point plotted through a plot window: into the viewport that draw left in force, and
// with a viewport change before and after each point.

#include <benchmark/benchmark.h>

#include "platform/test_access/test_access.h"
#include "pro/pro.h"

namespace {

void plot_points(benchmark::State& state, int16_t kpro_move) {
  platform::test_access::start_machine(2);
  pro_finestra w(64, 40, 575, 439);
  w.init_frattale(-2, -1, 1, 1);
  w.draw(kpro_move);
  punto2D P(0, 0);
  P.color = 40;
  int i = 0;
  for (auto _ : state) {
    P.x = -2 + (i % 512) * (3.0 / 512);
    P.y = -1 + (i / 512 % 400) * (2.0 / 400);
    w.show(P);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ShowViewportInForce(benchmark::State& state) { plot_points(state, 1); }
void BM_ShowViewportPerPoint(benchmark::State& state) { plot_points(state, 0); }
BENCHMARK(BM_ShowViewportInForce);
BENCHMARK(BM_ShowViewportPerPoint);

}  // namespace

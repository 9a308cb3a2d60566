// Turning a point in the three planes: by angles (a cosine and sine per plane per call), by
// precomputed cosines and sines, and with every plane skipped.

#include <benchmark/benchmark.h>

#include <cmath>

#include "graph/angles.h"
#include "pro/pro.h"

namespace {

const punto kCentre(1, 2, 3);

void BM_Rotax3DByAngles(benchmark::State& state) {
  punto P(10, 20, 30);
  for (auto _ : state) {
    P.rotax3D(kCentre, 1.5, 2.5, 3.5);
    benchmark::DoNotOptimize(P);
  }
}
BENCHMARK(BM_Rotax3DByAngles);

void BM_Rotax3DproByCosines(benchmark::State& state) {
  const double a = grad_rad(1.5), b = grad_rad(2.5), c = grad_rad(3.5);
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  const double cc = std::cos(c), sc = std::sin(c);
  punto P(10, 20, 30);
  for (auto _ : state) {
    P.rotax3Dpro(kCentre, ca, sa, cb, sb, cc, sc);
    benchmark::DoNotOptimize(P);
  }
}
BENCHMARK(BM_Rotax3DproByCosines);

void BM_Rotax3DAllPlanesSkipped(benchmark::State& state) {
  punto P(10, 20, 30);
  double zero = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zero);
    P.rotax3D(kCentre, zero, zero, zero);
    benchmark::DoNotOptimize(P);
  }
}
BENCHMARK(BM_Rotax3DAllPlanesSkipped);

}  // namespace

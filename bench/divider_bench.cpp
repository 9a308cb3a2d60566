// The divider's throughput in each width of lanes: eight independent double divisions per
// round, each quotient summed into an accumulator of its own, so that nothing but the divider
// bounds the loop. The figure per double is the floor of a sample's two divisions in those
// lanes. This file is compiled for AVX-512; each width runs only where the processor has it.

#include <benchmark/benchmark.h>
#include <immintrin.h>

namespace {

template <typename V, V (*set1)(double), V (*add)(V, V), V (*div)(V, V)>
void divisions(benchmark::State& state, int lanes) {
  V x[8], acc[8];
  for (int i = 0; i < 8; ++i) x[i] = set1(1.0 + i), acc[i] = set1(0.0);
  const V step = set1(1.0), divisor = set1(37.123456789);
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      acc[i] = add(acc[i], div(x[i], divisor));
      x[i] = add(x[i], step);
    }
  }
  benchmark::DoNotOptimize(acc);
  state.counters["ns_per_double"] =
      benchmark::Counter(double(state.iterations()) * 8 * lanes,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One double in the low lane, as the compiler's scalar code has it (a plain double loop would
// be widened by the compiler).
void BM_DividerScalar(benchmark::State& state) {
  divisions<__m128d, _mm_set_sd, _mm_add_sd, _mm_div_sd>(state, 1);
}
BENCHMARK(BM_DividerScalar);

void BM_DividerSse2(benchmark::State& state) {
  divisions<__m128d, _mm_set1_pd, _mm_add_pd, _mm_div_pd>(state, 2);
}
BENCHMARK(BM_DividerSse2);

void BM_DividerAvx2(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2")) return state.SkipWithError("no AVX2 here");
  divisions<__m256d, _mm256_set1_pd, _mm256_add_pd, _mm256_div_pd>(state, 4);
}
BENCHMARK(BM_DividerAvx2);

void BM_DividerAvx512(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx512f")) return state.SkipWithError("no AVX-512 here");
  divisions<__m512d, _mm512_set1_pd, _mm512_add_pd, _mm512_div_pd>(state, 8);
}
BENCHMARK(BM_DividerAvx512);

}  // namespace

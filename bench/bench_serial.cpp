// Serializer cost on a layout-sized record (144 slots).
#include <benchmark/benchmark.h>

#include "engine/serial/Json.h"

namespace {
struct Pos {
  int x = 0, y = 0, z = 0, view = 0;
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
    v("view", view);
  }
};
struct Layout {
  std::vector<Pos> Positions;
  template <class V>
  void Fields(V& v) {
    v("Positions", Positions);
  }
};

Layout Make() {
  Layout l;
  for (int i = 0; i < 144; ++i) l.Positions.push_back({i % 24, i / 12, i % 5, i % 7});
  return l;
}

void BM_WriteLayout(benchmark::State& state) {
  Layout l = Make();
  for (auto _ : state) benchmark::DoNotOptimize(engine::serial::ToJson(l));
}
BENCHMARK(BM_WriteLayout);

void BM_ReadLayout(benchmark::State& state) {
  const std::string text = engine::serial::ToJson(Make());
  for (auto _ : state) benchmark::DoNotOptimize(engine::serial::FromJson<Layout>(text));
}
BENCHMARK(BM_ReadLayout);
}  // namespace

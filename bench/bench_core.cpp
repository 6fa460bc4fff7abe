// Frame cost of the engine core with a board's worth of live objects: each
// object has a component with an Update, a looping tween and a timed task
// that wakes every frame. Headless, manual clock, no drawing.
#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  int ticks = 0;
  void Update() override { angle += 90 * engine::Time::deltaTime(); }
  engine::Task Tick() {
    for (;;) {
      co_await engine::NextFrame();
      ++ticks;
    }
  }
};

void Populate(int count, bool tweens, bool tasks) {
  auto* root = engine::GameObject::Create("board");
  for (int i = 0; i < count; ++i) {
    auto* go = engine::GameObject::Create("tile", root);
    go->transform()->SetLocalPosition({float(i % 24), float(i / 24), 0});
    auto* s = go->AddComponent<Spinner>();
    if (tweens)
      engine::Tween::LocalMove(go->transform(), {float(i % 24), float(i / 24) + 1, 0}, 0.5f)
          .SetLoops(-1, engine::LoopType::Yoyo);
    if (tasks) s->StartTask(s->Tick());
  }
}

void BM_Frame(benchmark::State& state) {
  engine::App app(engine::AppOptions::Headless());
  const int count = int(state.range(0));
  Populate(count, state.range(1) & 1, state.range(1) & 2);
  app.RunFrames(2);
  for (auto _ : state) app.Step();
  state.counters["objects"] = count;
  state.SetItemsProcessed(state.iterations() * count);
}
// range(1): 0 components only, 1 + tweens, 2 + tasks, 3 all three
BENCHMARK(BM_Frame)->ArgsProduct({{300}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Args({1200, 3})->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy(benchmark::State& state) {
  engine::App app(engine::AppOptions::Headless());
  for (auto _ : state) {
    Populate(300, true, true);
    app.Step();
    engine::Destroy(engine::GameObject::FindByName("board"));
    app.Step();
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_CreateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "game/tools/generator/GenerateRun.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/tools/ai/WinRate.h"
#include "game/tools/editor/ToolsScene.h"

GenerateResult RunGenerate(const GenerateOptions& options) {
  GenerateResult out;
  // The worker worlds are made while the scene is built, and play the
  // tests of the kept layouts in the order they were kept, each world
  // going on to the next layout's games as soon as the last is handed out.
  WinRatePool pool(options.threads);
  tools_scene::HeadlessTools tools(options.width, options.height);
  out.display = tools.hasDisplay();
  engine::App& app = tools.app();
  RandomData* generator = engine::FindObjectOfType<RandomData>();
  if (!generator) {
    out.problems.push_back("the tools scene has no generator");
    return out;
  }
  generator->tableFile = options.table;
  generator->outFolder = options.out;
  generator->seed = options.seed;
  generator->RetryCount = options.attempts;
  generator->TestCount = options.games;
  generator->AcceptLimit = options.accept;
  generator->candidatesAhead = true;
  generator->startRest = [&pool](const std::shared_ptr<MapData>& map, uint64_t testSeed,
                                 int firstGame, int count) {
    WinRateOptions batch;
    batch.layout = map;
    batch.dealSteps = true;
    batch.mapId = map->MapId;
    batch.seed = testSeed;
    batch.games = count;
    batch.firstGame = firstGame;
    return pool.Push(batch);
  };

  std::string text;
  std::vector<std::string> ignored;
  engine::platform::ReadFile(options.table, text);
  const int64_t total =
      int64_t(RandomData::ReadRequests(text, ignored).size()) * std::max(options.attempts, 0);
  generator->OnRandomData_Click();
  app.RunUntil(
      [&] {
        if (options.progress) options.progress(generator->attempts, total);
        return !generator->running();
      },
      int64_t(1) << 40);
  out.accepted = generator->accepted;
  out.problems = generator->problems;
  out.attempts = generator->attempts;
  return out;
}

#include "game/tools/generator/GenerateRun.h"

#include <optional>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/tools/ai/WinRate.h"
#include "game/tools/editor/ToolsScene.h"
#include "game/tools/generator/AttemptQueue.h"

GenerateResult RunGenerate(const GenerateOptions& options) {
  GenerateResult out;
  std::string text;
  std::vector<std::string> ignored;  // the run reports them
  engine::platform::ReadFile(options.table, text);
  std::vector<RandomMapData> requests = RandomData::ReadRequests(text, ignored);
  const int64_t total = int64_t(requests.size()) * std::max(options.attempts, 0);

  // One thread asked for is one thread: the attempts, every test game, the
  // pictures and the files, all here, in the tools scene's world. Given
  // more, the attempts and the worker worlds start before the scene is
  // built, and the workers play the tests of the kept layouts in the order
  // they were kept, each going on to the next layout's games as soon as
  // the last is handed out.
  const bool threaded = options.threads > 1;
  std::optional<WinRatePool> pool;
  AttemptQueue::Settings settings;
  settings.seed = options.seed;
  settings.retryCount = options.attempts;
  settings.acceptLimit = options.accept;
  settings.testCount = options.games;
  if (threaded) {
    pool.emplace(options.threads);
    settings.startRest = [&pool](const std::shared_ptr<MapData>& map, uint64_t testSeed,
                                 int firstGame, int count) {
      WinRateOptions batch;
      batch.layout = map;
      batch.dealSteps = true;
      batch.mapId = map->MapId;
      batch.seed = testSeed;
      batch.games = count;
      batch.firstGame = firstGame;
      return pool->Push(batch);
    };
  }
  AttemptQueue attempts(std::move(requests), std::move(settings), threaded);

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
  generator->attemptsAhead = &attempts;
  generator->writesBeside = threaded;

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

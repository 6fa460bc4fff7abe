#include "game/tools/generator/GenerateRun.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/tools/ai/WinRate.h"
#include "game/tools/editor/ToolsScene.h"

GenerateResult RunGenerate(const GenerateOptions& options) {
  GenerateResult out;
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
  const int threads = options.threads;
  generator->playRest = [threads](const std::shared_ptr<MapData>& map, uint64_t testSeed,
                                  int firstGame, int count) {
    WinRateOptions batch;
    batch.layout = std::make_shared<MapData>(*map);
    batch.mapId = map->MapId;
    batch.seed = testSeed;
    batch.games = count;
    batch.firstGame = firstGame;
    batch.threads = threads;
    const WinRateResult r = RunWinRate(batch);
    return RandomData::TestCounts{r.wins, r.losses};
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

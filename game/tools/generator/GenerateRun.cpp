#include "game/tools/generator/GenerateRun.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/MediaRuntime.h"
#include "engine/platform/Platform.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "game/services/Analytics.h"
#include "game/tools/ai/WinRate.h"
#include "game/tools/editor/ToolsScene.h"

GenerateResult RunGenerate(const GenerateOptions& options) {
  GenerateResult out;
  engine::App app(engine::AppOptions::Headless());
  // A production run never touches a player's results or preferences.
  PlayerServices::Instance()->KeepInMemoryOnly(true);
  PlayerPrefs::UseMemoryStore(true);
  Analytics::SetFileOutput(false);
  engine::MediaOptions media;
  media.display.width = options.width;
  media.display.height = options.height;
  media.display.software = true;  // the same pictures on every machine
  media.audio = false;
  out.display = engine::AttachMedia(app, media);

  tools_scene::RegisterToolsScene();
  engine::SceneManager::LoadScene("Tools");
  app.RunFrames(2);
  RandomData* generator = engine::FindObjectOfType<RandomData>();
  if (!generator) {
    out.problems.push_back("the tools scene has no generator");
    if (out.display) engine::DetachMedia(app);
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
  if (out.display) engine::DetachMedia(app);
  return out;
}

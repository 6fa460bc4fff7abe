#include "game/tools/generator/GenerateRun.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/tools/ai/WinRate.h"
#include "game/tools/editor/ToolsScene.h"

namespace {

// A thread that runs the jobs given to it one after another.
class TestQueue {
 public:
  using Counts = RandomData::TestCounts;
  TestQueue() : thread_([this] { Run(); }) {}
  ~TestQueue() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  std::future<Counts> Push(std::function<Counts()> job) {
    std::packaged_task<Counts()> task(std::move(job));
    auto future = task.get_future();
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(task));
    }
    wake_.notify_one();
    return future;
  }

 private:
  void Run() {
    for (;;) {
      std::packaged_task<Counts()> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        task = std::move(jobs_.front());
        jobs_.pop_front();
      }
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<Counts()>> jobs_;
  bool closed_ = false;
  std::thread thread_;
};

}  // namespace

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
  // One test at a time on the worker threads, in the order the layouts
  // were kept, while this thread goes on with the next candidates.
  TestQueue queue;
  const int threads = options.threads;
  generator->startRest = [&queue, threads](const std::shared_ptr<MapData>& map, uint64_t testSeed,
                                           int firstGame, int count) {
    WinRateOptions batch;
    batch.layout = std::make_shared<MapData>(*map);
    batch.mapId = map->MapId;
    batch.seed = testSeed;
    batch.games = count;
    batch.firstGame = firstGame;
    batch.threads = threads;
    return queue.Push([batch] {
      const WinRateResult r = RunWinRate(batch);
      return RandomData::TestCounts{r.wins, r.losses};
    });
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

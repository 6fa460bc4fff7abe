#include "game/services/Analytics.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/serial/Json.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/PlayerPrefs.h"
#include "game/services/AFAnalytics.h"
#include "game/services/AnalyticsCollector.h"
#include "game/util/Async.h"

namespace {
struct Output : engine::WorldService {
  bool toFile = true;
  uint64_t maxBytes = Analytics::kFileMaxBytes;
  engine::platform::AppendFile file;  // open while the world runs
};
Output& TheOutput() {
  // While a world is torn down it is no longer current: its last events go
  // out with the defaults.
  static thread_local Output fallback;
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->Service<Output>() : fallback;
}
bool& ToFile() {
  return TheOutput().toFile;
}

thread_local std::optional<int64_t> nowTicksOverride;

struct RunFlags : engine::WorldService {
  bool sent3d = false, sent7d = false;
};

// A frame loop runs this world: events can wait for the service.
bool InFrameLoop() {
  engine::App* app = engine::App::Current();
  return app && app->worldOrNull() && app->worldOrNull() == engine::World::CurrentOrNull();
}

std::string EventLine(const std::string& evt, const std::vector<std::string>& param) {
  std::string line = "{\"time\":";
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  line += std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  line += ",\"event\":";
  engine::serial::AppendString(line, evt);
  line += ",\"params\":{";
  for (size_t k = 0; k + 1 < param.size(); k += 2) {
    if (k) line.push_back(',');
    engine::serial::AppendString(line, param[k]);
    line.push_back(':');
    engine::serial::AppendString(line, param[k + 1]);
  }
  line += "}}";
  return line;
}

void AppendToFile(std::string line) {
  // Appending keeps earlier events; a failure loses this one event only.
  // The line goes out whole with its end, written before the event is done
  // with; the file stays open for the next one (a restart sends one).
  line.push_back('\n');
  Output& out = TheOutput();
  out.file.Append(Analytics::FilePath(), line, out.maxBytes);
}
}  // namespace

Analytics::Analytics() = default;
Analytics::~Analytics() = default;

std::string Analytics::FilePath() {
  return engine::platform::PersistentDataPath().string() + "/analytics.jsonl";
}

void Analytics::SetFileOutput(bool enabled) {
  ToFile() = enabled;
}
void Analytics::SetFileLimit(uint64_t maxBytes) {
  TheOutput().maxBytes = maxBytes;
}

bool Analytics::FileOutput() {
  return ToFile();
}

bool& Analytics::wasSendEvent3DInThisSession() {
  return engine::World::Current().Service<RunFlags>().sent3d;
}
bool& Analytics::wasSendEvent7DInThisSession() {
  return engine::World::Current().Service<RunFlags>().sent7d;
}

// Start-up ------------------------------------------------------------------

void Analytics::Awake() {
  // A new component is a new run.
  Inited = analyticsReady = false;
}

void Analytics::Start() {
  engine::DontDestroyOnLoad(gameObject());
  const std::string url = engine::Settings::Value(AnalyticsCollector::kUrlSetting);
  if (!url.empty()) collector_ = std::make_unique<AnalyticsCollector>(url);
  // The local service has no dependencies to fetch: it answers available on
  // the next frame, as an outside service would answer later.
  engine::Ref<Analytics> self(this);
  gc::Async::Call(
      [self] {
        if (self) self->OnDependencyChecked(0);
      },
      0);
  gc::Async::Call(
      [self] {
        if (self) self->checkAndSendEventLocalPush();
      },
      3);
}

void Analytics::OnDependencyChecked(int status) {
  analyticsReady = status == 0;
  if (!analyticsReady)
    engine::LogError("Could not resolve all analytics dependencies: " + std::to_string(status));
  engine::Ref<Analytics> self(this);
  gc::Async::Call(
      [self] {
        Inited = true;
        if (self) self->FlushWaiting();
      },
      1);
}

void Analytics::Update() {
  if (collector_) collector_->Pump(engine::Time::unscaledTimeAsDouble());
}

void Analytics::OnDestroy() {
  // Events still waiting for the service are written now rather than lost.
  if (!Inited) analyticsReady = true;
  FlushWaiting();
  collector_.reset();  // keeps its outbox on disk
}

// Sending -------------------------------------------------------------------

void Analytics::SendEvent(const std::string& evt, const std::vector<std::string>& param) {
  if (!ToFile()) return;
  if (!InFrameLoop()) {
    AppendToFile(EventLine(evt, param));  // a plain thread: nothing to wait in
    return;
  }
  Analytics* a = Instance();
  if (!Inited) {
    a->waiting_.push_back({evt, param});
    return;
  }
  Deliver(evt, param, a->collector());
}

void Analytics::FlushWaiting() {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& w : waiting) Deliver(w.evt, w.param, collector_.get());
}

void Analytics::Deliver(const std::string& evt, const std::vector<std::string>& param,
                        AnalyticsCollector* collector) {
  if (analyticsReady) {
    std::string line = EventLine(evt, param);
    AppendToFile(line);
    if (collector) collector->Enqueue(std::move(line));
  }
  AFAnalytics::SendEvent(evt, param);
}

void Analytics::LogLevel(const std::string& eventName, int mapId, int currentStar) {
  const auto chapter = CurrentChapter::Get();
  if (!chapter) return;
  std::vector<std::string> param{"level_name", chapter->GroupName + "_" + std::to_string(mapId)};
  if (eventName == level_end) {
    param.push_back(game_star);
    param.push_back(std::to_string(currentStar));
  }
  SendEvent(eventName, param);
}

void Analytics::SendCompleteMapEvent(const std::string& mapName) {
  SendEvent(amount_user_lv_completed, {"level_pack_name", mapName});
}

// The comeback check ----------------------------------------------------------

int64_t Analytics::NowTicks() {
  if (nowTicksOverride) return *nowTicksOverride;
  constexpr int64_t kUnixEpochTicks = 621355968000000000;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const int64_t micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  return kUnixEpochTicks + micros * 10 + int64_t(local.tm_gmtoff) * 10000000;
}

void Analytics::SetNowTicksForTests(std::optional<int64_t> ticks) {
  nowTicksOverride = ticks;
}

void Analytics::checkAndSendEventLocalPush() {
  using namespace PlayerPrefs;
  const int64_t now = NowTicks();
  if (GetInt(Keys::WasSetTime) != 0) {
    const std::string text = GetString(Keys::LastLoginTime, std::to_string(now));
    int64_t last = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), last);
    if (ec != std::errc() || end != text.data() + text.size()) {
      engine::LogError("Check time error: the stored time \"" + text + "\" is not a tick count");
    } else {
      const int64_t days = (now - last) / kTicksPerDay;
      if (days > 2 && !wasSendEvent3DInThisSession()) {
        wasSendEvent3DInThisSession() = true;
        SendEvent(notification_comeback_3days);
      }
      if (days > 6 && !wasSendEvent7DInThisSession()) {
        wasSendEvent7DInThisSession() = true;
        SendEvent(notification_comeback_7days);
      }
    }
  } else {
    SetInt(Keys::WasSetTime, 1);
  }
  SetString(Keys::LastLoginTime, std::to_string(now));
}

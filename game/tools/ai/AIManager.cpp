#include "game/tools/ai/AIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/play/GameControl.h"

namespace {

bool ParseInt(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  if (b < e && *b == '+') ++b;
  if (b == e) return false;
  auto [ptr, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && ptr == e;
}

// Numbers as the general format writes them: no fixed decimals.
std::string General(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", double(value));
  return buf;
}

}  // namespace

// Starting ------------------------------------------------------------------------

void AIManager::LoadMap() {
  ReadControls();
  UnRegisterEvent();
  RegisterEvent();
  winCount = loseCount = 0;
  if (!RequestGame(0)) return;
  run_ = StartTask(Run());
}

void AIManager::StartBatch(bool mediumLevel) {
  ReadControls();
  UnRegisterEvent();
  RegisterEvent();
  winCount = loseCount = 0;
  if (!RequestGame(0)) return;
  run_ = StartTask(RunTestLowLevel(mediumLevel));
}

void AIManager::LoadTool() {
  GameControl::Instance()->LoadTool();
}

// Scene controls ----------------------------------------------------------------------

void AIManager::Bind(const Controls& controls) {
  controls_ = controls;
  ReadControls();
}

void AIManager::ReadControls() {
  if (auto* s = controls_.speed.get()) speed = s->value();
  if (auto* t = controls_.ipLevel.get()) ipLevel = t->text();
  if (auto* t = controls_.RunCount.get()) RunCount = t->text();
}

void AIManager::Update() {
  ReadControls();
}

void AIManager::LateUpdate() {
  const auto show = [](const engine::Ref<engine::ui::Text>& view, const std::string& text) {
    if (auto* t = view.get(); t && t->text() != text) t->SetText(text);
  };
  show(controls_.txtRunCount, txtRunCount);
  show(controls_.winLose, winLose);
  show(controls_.txtWinLoseMediumLevel, txtWinLoseMediumLevel);
}

bool AIManager::RequestGame(int game) {
  int mapId = 0;
  if (!toolLayout && !ParseInt(ipLevel, mapId)) {
    engine::LogWarning("AIManager: level id is not a number: " + ipLevel);
    return false;
  }
  if (beforeGame && !beforeGame(game)) return false;
  mapReady_ = false;
  loadFailed_ = false;
  if (toolLayout)
    GameControl::Instance()->NotifyLoadMap(toolLayout, false);
  else
    GameControl::Instance()->NotifyLoadMap(mapId);
  return true;
}

// Controller events --------------------------------------------------------------------

void AIManager::initMap(int /*mapId*/, const CardList& /*lstcard*/) {
  isShuffle = false;
  isComplete = false;
  mapReady_ = true;
}

void AIManager::OnEnd() {
  isComplete = true;
  ++winCount;
}

void AIManager::OnShuffle() {
  isShuffle = true;
  ++loseCount;
}

void AIManager::OnLoadFailed() {
  loadFailed_ = true;
}

void AIManager::RegisterEvent() {
  GameControl* control = GameControl::Instance();
  control->InitMap.Add(this, &AIManager::initMap);
  control->OnEnd.Add(this, &AIManager::OnEnd);
  control->OnShuffle.Add(this, &AIManager::OnShuffle);
  control->BackToHome.Add(this, &AIManager::OnLoadFailed);
}

void AIManager::UnRegisterEvent() {
  GameControl* control = GameControl::Instance();
  control->InitMap.Remove(this, &AIManager::initMap);
  control->OnEnd.Remove(this, &AIManager::OnEnd);
  control->OnShuffle.Remove(this, &AIManager::OnShuffle);
  control->BackToHome.Remove(this, &AIManager::OnLoadFailed);
}

void AIManager::OnDestroy() {
  UnRegisterEvent();
}

// Batches ---------------------------------------------------------------------------------

engine::Task AIManager::Run() {
  co_await RunTestLowLevel(false);
  winCount = loseCount = 0;
  if (!RequestGame(0)) co_return;
  co_await RunTestLowLevel(true);
}

engine::Task AIManager::RunTestLowLevel(bool mediumLevel) {
  std::string& result = mediumLevel ? txtWinLoseMediumLevel : winLose;
  int count = 0;
  if (!ParseInt(RunCount, count)) {
    engine::LogWarning("AIManager: game count is not a number: " + RunCount);
    co_return;
  }
  GameControl* control = GameControl::Instance();
  for (int i = 0; i < count;) {
    txtRunCount = "Runing : " + std::to_string(i + 1) + "/" + std::to_string(count);
    int step = 0;
    if (!mapReady_ && !loadFailed_)
      co_await engine::WaitUntil([this] { return mapReady_ || loadFailed_; });
    if (loadFailed_) {
      engine::LogError("AIManager: the level could not be loaded; batch stopped");
      co_return;
    }
    while (!isShuffle && !isComplete) {
      const std::vector<int>& hint = control->GetHint();
      if (hint.size() < 2) {  // dealt stuck: nothing to play
        OnShuffle();
        break;
      }
      ++step;
      filterAndNotifyHint(hint, mediumLevel);
      if (step % MovesPerFrame(speed) == 0) co_await engine::NextFrame();
    }
    result = "Win/Lose: " + std::to_string(winCount) + "/" + std::to_string(loseCount);
    if (WaitAfterGame(i, speed)) co_await engine::NextFrame();
    if (!RequestGame(i + 1)) co_return;
    i += 1;
  }
  result = FormatResult(winCount, loseCount, count);
}

int AIManager::MovesPerFrame(float speed) {
  return int(std::max(speed * 1000.0f, 5.0f));
}

bool AIManager::WaitAfterGame(int i, float speed) {
  const float g = std::max(speed * 10.0f, 1.0f);
  return std::fmod(float(i), g) == 0.0f;
}

std::string AIManager::FormatResult(int win, int lose, int count) {
  return FormatLine(win, lose, float(lose) * 100.0f / float(count));
}

std::string AIManager::FormatLine(int win, int lose, float percent) {
  return "Win/Lose: " + std::to_string(win) + "/" + std::to_string(lose) + " => " +
         General(percent) + "%";
}

// Moves ----------------------------------------------------------------------------------

int AIManager::ChooseEntry(const std::vector<int>& listHint, bool mediumLevel,
                           const std::function<int(int id)>& layerOf) {
  if (!mediumLevel) return engine::RandomRange(0, int(listHint.size()));
  int entry = 0;
  int best = 0;
  for (size_t e = 0; e < listHint.size(); ++e) {
    const int layer = layerOf(listHint[e]);
    if (layer > best) {
      best = layer;
      entry = int(e);
    }
  }
  return entry;
}

void AIManager::filterAndNotifyHint(const std::vector<int>& listHint, bool mediumLevel) {
  if (listHint.size() < 2) return;
  GameControl* control = GameControl::Instance();
  const int e = ChooseEntry(listHint, mediumLevel, [control](int id) {
    auto card = control->getCardData(id);
    return card ? card->layer : 0;
  });
  const int partner = e % 2 == 0 ? e + 1 : e - 1;
  // Copy both ids first: the first tap may refresh the list.
  const int first = listHint[size_t(e)];
  const int second = listHint[size_t(partner)];
  control->NotifyCardClick(first);
  control->NotifyCardClick(second);
}

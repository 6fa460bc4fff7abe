#include "game/play/GameControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/content/ResourceHelper.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/GameConfig.h"
#include "game/progress/GameController.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "game/progress/PlayerStatistics.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/util/Async.h"

namespace {
// Runs `action` on a later frame; at once when no frame loop runs here.
void Later(std::function<void()> action, float delay) {
  if (!gc::Async::Call(action, delay)) action();
}
}  // namespace

float GameControl::Now() { return engine::Time::realtimeSinceStartup(); }

GameModel& GameControl::gameModel() {
  if (!_gameModel) _gameModel = std::make_unique<GameModel>();
  return *_gameModel;
}

void GameControl::TakeStar() {
  GameModel& model = gameModel();
  model.CurStar = std::max(1, model.CurStar - 1);
}

// Tile taps -------------------------------------------------------------------

void GameControl::Select(int cardId) {
  preSelectedId = cardId;
  OnCardSelectChanged.Raise(cardId, true);
}

void GameControl::NotifyCardClick(int cardId) {
  if (!AllowClick) return;
  NotifyUnPause();
  GameModel& model = gameModel();

  std::vector<int> listLimit;
  if (!model.isCanClick(cardId, listLimit)) {
    model.refreshSlot();
    OnSelectFail.Raise(listLimit);
    return;
  }
  if (preSelectedId == -1) {
    Select(cardId);
    return;
  }
  if (cardId == preSelectedId) return;

  bool noFreePair = false;
  if (!model.CheckAndRemoveMatched(preSelectedId, cardId, noFreePair)) {
    OnCardSelectChanged.Raise(preSelectedId, false);
    Select(cardId);
    return;
  }
  OnMatched.Raise(preSelectedId, cardId);
  preSelectedId = -1;
  if (model.IsEnd()) {
    FinishLevel();
    return;
  }
  // Kept before an automatic shuffle starts: a kill during its animation
  // continues from this board.
  LevelChanged();
  if (noFreePair) {
    OnShuffle.Raise();
    if (model.GetCardAvailableCount() > 1) {
      preSelectedId = -1;
      isAnimatingShuffle_ = true;
      ClearMapShuffle.Raise(true);
    } else {
      // One free tile (or none) and no pair: nothing a shuffle could fix.
      model.CompleteAllCard();
      FinishLevel();
    }
  }
}

void GameControl::FinishLevel() {
  GameModel& model = gameModel();
  const int mapId = model.CurrentMapId;
  const float time = GetTimePlayed();  // may take the time star first
  const int star = model.CurStar;
  PlayerServices::Instance()->UpdateMapData(mapId, time, star);
  if (recordsLevel_) {
    PlayerStatistics::Instance()->RecordWin(mapId, time);
    LevelSave::Remove();
  }
  levelInPlay_ = false;
  Analytics::LogLevel(Analytics::level_end, mapId, star);
  OnEnd.Raise();
}

void GameControl::Complete() {
  gameModel().CompleteAllCard();
  // The board is empty without an end screen's star animation, so the
  // count that unlocks rewards is asked for here.
  Norvix::QEL::GameController::Instance()->RequestCheckUnlockMapId(gameModel().CurrentMapId);
  FinishLevel();
}

// Helpers: hint, undo, shuffle ----------------------------------------------------

void GameControl::NotifyDeselect() {
  if (!AllowClick || isAnimatingShuffle_ || preSelectedId < 0) return;
  const int id = preSelectedId;
  preSelectedId = -1;
  OnCardSelectChanged.Raise(id, false);
}

void GameControl::NotifyHint_Click() {
  NotifyUnPause();
  const std::vector<int>& hint = GetHint();
  if (hint.size() < 2) return;
  const int first = hint[0], second = hint[1];
  if (!wasUsedHint && !IsTutorial()) {
    wasUsedHint = true;
    TakeStar();
  }
  OnStarChanged.Raise();
  OnHint.Raise(first, second);
  LevelChanged();
}

void GameControl::NotifyUndo_Click() {
  if (isAnimatingShuffle_) return;
  std::shared_ptr<CardData> first, second;
  if (!gameModel().Undo(first, second)) return;
  if (!wasUsedUndo) {
    wasUsedUndo = true;
    TakeStar();
  }
  preSelectedId = -1;
  OnUndo.Raise(first, second);
  OnStarChanged.Raise();
  LevelChanged();
}

void GameControl::NotifyShuffle_Click() {
  if (isAnimatingShuffle_) return;
  if (!wasUsedShuffle) {
    wasUsedShuffle = true;
    TakeStar();
  }
  preSelectedId = -1;
  isAnimatingShuffle_ = true;
  ClearMapShuffle.Raise(false);
  OnStarChanged.Raise();
}

void GameControl::BeginShuffle(bool autoShffle) {
  if (isAnimatingShuffle_) return;
  preSelectedId = -1;
  isAnimatingShuffle_ = true;
  ClearMapShuffle.Raise(autoShffle);
}

void GameControl::NotifyRandomShuffle() {
  gameModel().RandomReadyCard();
  ResetupMapShuffle.Raise();
  LevelChanged();
}

void GameControl::NotifyAnimShuffleComplete() {
  isAnimatingShuffle_ = false;
  ShuffleAnimComplete.Raise();
}

void GameControl::NotifyMatchAnimComplete() { OnMatchAnim.Raise(); }

// Restart and home ------------------------------------------------------------------

void GameControl::NotifyRestart(bool /*random*/) {
  if (isAnimatingShuffle_) return;
  NotifyLoadMap(gameModel().CurrentMapId);
  OnStarChanged.Raise();
}

void GameControl::NotifyReplayDeal() {
  if (isAnimatingShuffle_) return;
  replay_ = dealt_;
  NotifyLoadMap(gameModel().CurrentMapId);
  OnStarChanged.Raise();
}

void GameControl::NotifyHome_Click() {
  if (isAnimatingShuffle_) return;
  AbandonLevelInPlay();
  CleanMap.Raise();
  BackToHome.Raise();
}

// Clock ---------------------------------------------------------------------------

void GameControl::NotifyCountDownTime() {
  if (IsTutorial()) return;
  if (keepResumedClock_) {
    // A resumed level's clock runs on from its kept time.
    keepResumedClock_ = false;
    return;
  }
  lastTimeUpdate = Now();
  totalTimePlayed = 0;
  started = true;
  wasReduceStar = false;
}

bool GameControl::NotifyPause() {
  if (isPause_) return true;
  totalTimePlayed += Now() - lastTimeUpdate;
  isPause_ = true;
  // The pause screen and the application leaving keep the clock as it stands.
  if (levelInPlay_) SaveLevelInPlay();
  return false;
}

void GameControl::NotifyUnPause() {
  if (!isPause_) return;
  isPause_ = false;
  lastTimeUpdate = Now();
}

float GameControl::GetTimePlayed() {
  if (!started) return 0;
  if (isPause_) return totalTimePlayed;
  const float now = Now();
  totalTimePlayed += now - lastTimeUpdate;
  lastTimeUpdate = now;
  if (!wasReduceStar && totalTimePlayed > gameModel().TimeSucjection + 1) {
    wasReduceStar = true;
    TakeStar();
    OnStarChanged.Raise();
  }
  return std::trunc(totalTimePlayed);
}

// Loading levels --------------------------------------------------------------------

void GameControl::NotifyLoadMap(int mapId) {
  auto load = [this, mapId] { Later([this, mapId] { LoadMapNow(mapId); }, 0); };
  const int count = PlayerPrefs::GetInt(PlayerPrefs::Keys::PLAY_NEXT_MAP) + 1;
  if (count > 1) {
    PlayerPrefs::SetInt(PlayerPrefs::Keys::PLAY_NEXT_MAP, 0);
    AdsManager::Instance()->ShowInterstitial(load);
  } else {
    PlayerPrefs::SetInt(PlayerPrefs::Keys::PLAY_NEXT_MAP, count);
    load();
  }
}

void GameControl::ResetLevelState() {
  started = false;
  lastTimeUpdate = Now();
  totalTimePlayed = 0;
  wasUsedHint = wasUsedShuffle = wasUsedUndo = false;
  isPause_ = false;
  AllowClick = true;
  // A selection or a shuffle animation of the old board must not carry over:
  // its views are gone, so nothing would ever clear them.
  preSelectedId = -1;
  isAnimatingShuffle_ = false;
  keepResumedClock_ = false;
}

void GameControl::LoadMapNow(int mapId) {
  if (loadingMap) return;
  loadingMap = true;
  const auto chapter = CurrentChapter::Get();
  const std::string chapterName = chapter ? chapter->GroupName : "";
  engine::Log("Load map: " + std::to_string(mapId) + "  " + chapterName);
  if (resume_ && resume_->MapId != mapId) resume_.reset();
  if (replay_ && gameModel().CurrentMapId != mapId) replay_.reset();
  // Whatever was in play ends here, unless this load continues it.
  if (!resume_) AbandonLevelInPlay();
  CleanMap.Raise();
  ResetLevelState();
  if (chapter)
    if (auto record = PlayerServices::Instance()->playerModel().getChapter(chapter->Id, false))
      record->lastMapPlayed = mapId;
  // A play test from the level editor plays the layout as last saved, which
  // no content pack holds yet.
  if (IsToolEditing) {
    if (auto saved = gameModel().getMap(mapId)) {
      OnMapText(mapId, saved->ToJson());
      return;
    }
  }
  ResourceHelper::Instance()->GetMapData(
      chapterName, mapId, [this, mapId](const std::string& text) { OnMapText(mapId, text); },
      [this, mapId](const std::string& why) { OnMapFailed(mapId, why); });
}

void GameControl::OnMapText(int mapId, const std::string& text) {
  loadingMap = false;
  // Replays and batches load one layout again and again: the last good
  // parse is reused for the same text, each level getting its own copy.
  std::shared_ptr<MapData> map;
  if (lastLayout_ && text == lastLayoutText_) {
    map = std::make_shared<MapData>(*lastLayout_);
  } else {
    std::string why;
    map = MapData::FromJson(text, &why);
    if (!map) {
      OnMapFailed(mapId, why);
      return;
    }
    lastLayoutText_ = text;
    lastLayout_ = std::make_shared<MapData>(*map);
  }
  const CardList tiles = StartBoard(mapId, map);
  InitMap.Raise(mapId, tiles);
  Analytics::LogLevel(Analytics::level_start, mapId, 0);
}

// The level cannot be played: free the loader for the next request and send
// the menus back to the level list, as the home button does.
void GameControl::OnMapFailed(int mapId, const std::string& why) {
  loadingMap = false;
  resume_.reset();  // the kept level stays for a later try
  replay_.reset();
  engine::LogError("Load map failed: " + std::to_string(mapId) + ": " + why);
  BackToHome.Raise();
}

void GameControl::NotifyLoadNextMap() {
  GameConfig* config = GameConfig::Instance();
  const int current = gameModel().CurrentMapId;
  auto group = config->getGroupWithMapId(current);
  if (!group) return;
  const auto& maps = group->lstMaps;
  const auto at = std::find(maps.begin(), maps.end(), current);
  int next;
  if (at + 1 == maps.end()) {
    auto nextGroup = config->getGroup(group->Id + 1);
    if (!nextGroup || nextGroup->lstMaps.empty()) return;
    CurrentChapter::Set(nextGroup);
    next = nextGroup->lstMaps.front();
  } else {
    next = *(at + 1);
  }
  NotifyLoadMap(next);
}

void GameControl::NotifyLoadMap(const std::shared_ptr<MapData>& data, bool randomView) {
  CleanMap.Raise();
  ResetLevelState();
  // The tools' boards are no player's game.
  recordsLevel_ = levelInPlay_ = false;
  dealt_.reset();
  const CardList& tiles = gameModel().RandomMapData(data, randomView);
  InitMap.Raise(0, tiles);
}

// Tutorial --------------------------------------------------------------------------

bool GameControl::IsTutorial() {
  if (_tutorialState == -999) {
    _tutorialState = PlayerPrefs::GetInt(PlayerPrefs::Keys::DoneTutorial);
    PlayerPrefs::SetInt(PlayerPrefs::Keys::DoneTutorial, 1);
    PlayerPrefs::Save();
  }
  return _tutorialState == 0;
}

void GameControl::NotifyCompleteTutorial() {
  Analytics::SendEvent(Analytics::finish_tutorial, {});
  OnTutorialDone.Raise();
  _tutorialState = 1;
  NotifyCountDownTime();
}

// Settings --------------------------------------------------------------------------

void GameControl::NotifyBgChanged(int index) {
  PlayerServices::Instance()->CurrentBGId(index);
  OnBgChanged.Raise();
}

void GameControl::NotifyTilesetChanged(int index) {
  PlayerServices::Instance()->CurrentTileSetId(index);
  OnTilesetChanged.Raise();
}

// Reads -----------------------------------------------------------------------------

float GameControl::GetTimeSucjection() { return gameModel().TimeSucjection; }
int GameControl::GetCurrentMapId() { return gameModel().CurrentMapId; }
int GameControl::GetCurrentStar() { return gameModel().CurStar; }
const CardList& GameControl::GetListCard() { return gameModel().GetAllCard(); }
std::shared_ptr<CardData> GameControl::getCardData(int id) { return gameModel().getCardData(id); }
const std::vector<int>& GameControl::GetHint() { return gameModel().getListCanMatch(); }
std::shared_ptr<MapData> GameControl::getMapData(int id) { return gameModel().getMap(id); }
bool GameControl::SaveData(int mapId, const std::string& json) { return gameModel().SaveData(mapId, json); }

// Scenes for the tools ----------------------------------------------------------------

void GameControl::PlayGame(int mapId) {
  lastEditMap = mapId;
  SkipTutorial();
  engine::SceneManager::LoadScene("SampleScene");
  Later([this, mapId] { NotifyLoadMap(mapId); }, 0.5f);
}

void GameControl::LoadTool() {
  // Without the editor (a build without it) the load has logged why; no
  // layout request must then reach the scene that stays.
  if (!engine::SceneManager::LoadScene("Tools")) return;
  Later([this] { LoadToolMap.Raise(lastEditMap); }, 0.5f);
}

void GameControl::LoadAI() { engine::SceneManager::LoadScene("AI"); }

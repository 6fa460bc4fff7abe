// The game controller: runs the level in play and is the game's event hub.
// The HUD and the tile views send commands (Notify...), the controller asks
// the level play model to apply them, applies the star and clock rules,
// loads levels through game content access, records results in the player
// file and announces everything through events. One per running world,
// alive for the whole run; subscribers add their callbacks when enabled and
// remove them when disabled.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/board/CardData.h"
#include "game/board/GameModel.h"
#include "game/board/MapData.h"
#include "game/play/LevelSave.h"
#include "game/util/ApiSingleton.h"

class GameControl : public ApiSingleton<GameControl> {
 public:
  static constexpr int BEGIN_MAP_ID = 5000;  // first id of the regular levels
  // Set by the level editor while it is enabled; read by the board views.
  static inline thread_local bool IsToolEditing = false;

  GameControl() = default;

  // State ------------------------------------------------------------------
  GameModel& gameModel();  // made on first read
  bool AllowClick = true;  // tile taps accepted; the gameplay tutorial switches it
  int preSelectedId = -1;  // uniqueId of the selected tile, -1 for none
  float lastTimeUpdate = 0;   // real time of the last clock update
  float totalTimePlayed = 0;  // level time counted so far
  bool started = false;       // the level clock has been started
  bool wasReduceStar = false;  // the time star has been taken
  bool wasUsedHint = false, wasUsedUndo = false, wasUsedShuffle = false;
  bool loadingMap = false;  // a layout request is in flight
  int lastEditMap = 1;      // the level last opened from the level editor
  bool isPause() const { return isPause_; }
  void isPause(bool value) { isPause_ = value; }
  bool isAnimatingShuffle() const { return isAnimatingShuffle_; }
  void isAnimatingShuffle(bool value) { isAnimatingShuffle_ = value; }

  // Events -----------------------------------------------------------------
  engine::Event<> OnTutorialDone;
  engine::Event<int> OnChangeCardView;  // nothing raises it
  engine::Event<> CleanMap;
  engine::Event<> BackToHome;  // also after a level whose layout could not be had
  engine::Event<int, const CardList&> InitMap;
  engine::Event<int, int> OnMatched;
  engine::Event<> OnMatchAnim;
  engine::Event<int, bool> OnCardSelectChanged;
  engine::Event<std::shared_ptr<CardData>, std::shared_ptr<CardData>> OnUndo;
  engine::Event<int, int> OnHint;
  engine::Event<> OnEnd;
  engine::Event<> OnShuffle;
  engine::Event<> OnStarChanged;
  engine::Event<bool> ClearMapShuffle;  // true: automatic
  engine::Event<> ResetupMapShuffle;
  engine::Event<> ShuffleAnimComplete;
  engine::Event<const std::vector<int>&> OnSelectFail;  // blocking ids, then the tapped id
  engine::Event<> OnMusicSettingChanged;
  engine::Event<> OnBgChanged;
  engine::Event<> OnTilesetChanged;
  engine::Event<> OnBGMusicChanged;
  engine::Event<> OnButtonClick;
  engine::Event<> OnInterstitialAdOpen;
  engine::Event<> OnInterstitialAdClose;
  engine::Event<int> LoadToolMap;

  // Commands from the HUD and the tile views --------------------------------
  void NotifyCardClick(int cardId);
  void NotifyHint_Click();
  void NotifyUndo_Click();
  void NotifyShuffle_Click();
  void NotifyRestart(bool random);  // a fresh deal whatever `random` says
  // The level again with the very faces it was dealt (after shuffles too).
  void NotifyReplayDeal();
  void NotifyHome_Click();
  bool NotifyPause();  // true when the clock was already paused
  // The selection given up (a right click): the selected tile is
  // deselected as a non-matching tap would; nothing else changes.
  void NotifyDeselect();
  void NotifyUnPause();

  // Level flow ---------------------------------------------------------------
  // Counts the load for the interstitial, then loads on a later frame from
  // the current chapter. A second load while one is in flight is ignored.
  void NotifyLoadMap(int mapId);
  void NotifyLoadNextMap();  // next level in order of play, across chapter ends
  // The tools' load: at once, no ad, no analytics, no content request.
  void NotifyLoadMap(const std::shared_ptr<MapData>& data, bool randomView);
  void NotifyCountDownTime();  // starts the clock (not during the gameplay tutorial)
  void NotifyMatchAnimComplete();
  void NotifyAnimShuffleComplete();
  void NotifyRandomShuffle();  // the tiles are gathered: deal them again
  void BeginShuffle(bool autoShffle);
  void Complete();  // finishes the level at once (developer console)
  void NotifyCompleteTutorial();
  void TUT_NotifyAllowClick(bool allow) { AllowClick = allow; }

  // The level in play, kept across a kill (GameControlSave.cpp) ---------------
  // Loads the kept level as it was left: board, undo stack, clock, stars
  // and helpers used. False when there is none (or it could not be read).
  bool NotifyResumeLevel();
  // Writes the level in play beside the player file, when it has started.
  void SaveLevelInPlay();

  // Settings and sound relays ------------------------------------------------
  void NotifyMusicSettingChanged() { OnMusicSettingChanged.Raise(); }
  void NotifyMusicChanged() { OnBGMusicChanged.Raise(); }
  void NotifyStarChanged() { OnStarChanged.Raise(); }
  void NotifyButtonClick() { OnButtonClick.Raise(); }
  void NotifyBgChanged(int index);       // stores the background first
  void NotifyTilesetChanged(int index);  // stores the tile set first

  // Reads --------------------------------------------------------------------
  // Level time in whole seconds (exact while paused); takes the time star
  // once the allowance plus 1 s has passed.
  float GetTimePlayed();
  float GetTimeSucjection();
  int GetCurrentMapId();
  int GetCurrentStar();
  const CardList& GetListCard();
  std::shared_ptr<CardData> getCardData(int id);
  const std::vector<int>& GetHint();  // the board's free pairs, two ids per pair
  std::shared_ptr<MapData> getMapData(int id);
  bool SaveData(int mapId, const std::string& json);
  // The gameplay tutorial is due. Read once per run from "DoneTutorial",
  // which is set to 1 at that first read: it is offered in one run only.
  bool IsTutorial();
  // A level opened for development (directly, or from the level editor) is
  // not the first run's teaching: the tutorial is not due in this run, and
  // the stored flag is left for a start through the menus.
  void SkipTutorial() { _tutorialState = 1; }

  // Scenes for the tools -------------------------------------------------------
  void PlayGame(int mapId);  // "SampleScene", the level 0.5 s later
  void LoadTool();           // "Tools", LoadToolMap(lastEditMap) 0.5 s later
  void LoadAI();             // "AI"

 private:
  void LoadMapNow(int mapId);  // the delayed loader
  void OnMapText(int mapId, const std::string& text);
  void OnMapFailed(int mapId, const std::string& why);
  void ResetLevelState();
  void FinishLevel();
  void Select(int cardId);
  void TakeStar();  // one star less, never below 1
  static float Now();
  // The level's state changed: from now on it is a game in play.
  void LevelChanged();
  // The game in play (or the one kept from an earlier run) is left
  // unfinished: it counts as lost and its save goes.
  void AbandonLevelInPlay();
  // After a content level's layout: the kept board of a resume or a replay
  // when one waits for this level, else a fresh deal.
  CardList StartBoard(int mapId, const std::shared_ptr<MapData>& map);

  std::unique_ptr<GameModel> _gameModel;
  bool isPause_ = false;
  bool isAnimatingShuffle_ = false;
  int _tutorialState = -999;  // -999 not read yet, 0 due, 1 done (per run)
  // The level in play (GameControlSave.cpp).
  bool recordsLevel_ = false;         // a player's level: saved and counted
  bool levelInPlay_ = false;          // it has changed since it started
  bool keepResumedClock_ = false;     // the board's start must not reset the resumed clock
  std::optional<BoardState> dealt_;   // the level's opening deal
  std::optional<BoardState> replay_;  // the deal the next load of the level plays again
  std::optional<SavedLevel> resume_;  // the kept level the next load restores
  std::string lastLayoutText_;           // the last layout text parsed
  std::shared_ptr<const MapData> lastLayout_;  // and its parse, never handed out
};

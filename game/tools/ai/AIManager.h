// The automatic player of the tool scene "AI": plays one level again and
// again through the same controller calls a player's taps make, and counts
// games that end with the board cleared (OnEnd) and games that end with no
// free pair left (OnShuffle). Two batches: random pairs, then pairs on the
// highest layer.
//
// Two rules of our own:
// - each game waits for the new board's InitMap before its first move, so
//   every pass of the batch plays exactly one freshly dealt board;
// - a board with no free pair before a move (a fresh deal can be stuck)
//   counts as a lost game.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/board/CardData.h"
#include "game/board/MapData.h"

class AIManager : public engine::Component {
 public:
  // Controls of the scene (slider, text inputs, texts), as plain values.
  float speed = 1.0f;                 // pacing, 0 to 1: up to max(1000 * speed, 5) moves a frame
  std::string ipLevel;                // level id to play
  std::string RunCount;               // games per batch
  std::string txtRunCount;            // "Runing : i/n"
  std::string winLose;                // result of the random-pair batch
  std::string txtWinLoseMediumLevel;  // result of the highest-layer batch

  int winCount = 0;         // games of the running batch cleared
  int loseCount = 0;        // games of the running batch stuck
  bool isShuffle = false;   // the current game ended with no free pair
  bool isComplete = false;  // the current game ended with the board cleared

  // For batch tools: when set, every game is dealt from this layout with the
  // tools' load instead of from the chapter; beforeGame(i) runs just before
  // pass i (0-based) requests its board, e.g. to seed that game's random
  // draws, and answers false to end the batch there instead (worlds that
  // share a batch's games between them ran out of games).
  std::shared_ptr<MapData> toolLayout;
  std::function<bool(int game)> beforeGame;

  // The scene's controls; the batch tools run without any. The slider and
  // the inputs are read into speed, ipLevel and RunCount every frame before
  // the batch moves (and at Start), the texts show the three lines once a
  // frame.
  struct Controls {
    engine::Ref<engine::ui::Slider> speed;
    engine::Ref<engine::ui::TextInput> ipLevel, RunCount;
    engine::Ref<engine::ui::Text> txtRunCount, winLose, txtWinLoseMediumLevel;
  };
  void Bind(const Controls& controls);

  // Buttons
  void LoadMap();   // both batches
  void LoadTool();  // back to the level editor
  // One batch only (the tools' entry): the start sequence of LoadMap, then
  // RunTestLowLevel(mediumLevel).
  void StartBatch(bool mediumLevel);
  bool running() const { return run_.IsRunning(); }
  bool loadFailed() const { return loadFailed_; }  // the batch stopped: no board came

  // Controller events
  void initMap(int mapId, const CardList& lstcard);
  void OnEnd();
  void OnShuffle();
  void RegisterEvent();
  void UnRegisterEvent();

  // Batches
  engine::Task Run();
  engine::Task RunTestLowLevel(bool mediumLevel);
  // Plays one move: picks an entry of the free-pair list by the strategy
  // and taps it, then its partner.
  static void filterAndNotifyHint(const std::vector<int>& listHint, bool mediumLevel);
  // The entry the strategy picks: uniform at random, or the first entry on
  // the highest layer (layer of a tile id given by layerOf).
  static int ChooseEntry(const std::vector<int>& listHint, bool mediumLevel,
                         const std::function<int(int id)>& layerOf);
  static std::string FormatResult(int win, int lose, int count);  // final line
  // "Win/Lose: w/l => p%", p in the general number format (the generator's
  // test shows its win share this way).
  static std::string FormatLine(int win, int lose, float percent);
  // Pacing: moves made before a frame tick, and whether game i (0-based)
  // is followed by a frame tick.
  static int MovesPerFrame(float speed);
  static bool WaitAfterGame(int i, float speed);

 protected:
  void Update() override;      // controls -> values
  void LateUpdate() override;  // values -> texts
  void OnDestroy() override;

 private:
  void OnLoadFailed();
  bool RequestGame(int game);  // false when ipLevel is not a number or beforeGame ends the batch

  void ReadControls();

  Controls controls_;
  bool mapReady_ = false;    // InitMap seen since the last request
  bool loadFailed_ = false;  // the last request came back without a board
  engine::TaskHandle run_;
};

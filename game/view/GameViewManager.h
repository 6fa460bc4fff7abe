// The board on screen. GameViewManager makes one tile view per tile when a
// level is loaded, places it from the tile's layout coordinates, skins it
// with the player's tile set, greys the blocked tiles, fits the camera to
// the tiles that remain, and turns the game controller's events into motion:
// selection, the blocked-tile rock, match flights, hints, undo flights, the
// board's slide-in at level start and the slide-out and slide-in of a
// shuffle. Taps on the tiles go back to the controller.
//
// Layout and camera live in GameViewManager.cpp, the animations in
// GameViewAnimations.cpp.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "game/board/CardData.h"
#include "game/util/MonoSingleton.h"
#include "game/util/PoolManager.h"
#include "game/view/CardView.h"
#include "game/view/GameViewAsset.h"
#include "game/view/SortData.h"
#include "game/view/TileFocus.h"
#include "game/view/TileSet.h"
#include "game/view/TweenData.h"

class GameViewManager : public MonoSingleton<GameViewManager> {
 public:
  // Tween ids and constants
  static constexpr const char* MOVE_CARD_TWEEN = "MOVE_CARD_TWEEN";  // match flights
  static constexpr const char* UNDO_CARD_TWEEN = "UNDO_CARD_TWEEN";  // undo flights
  static constexpr const char* TWEEN_CAM = "Tweening Cam";
  static constexpr float DISTANCE_SORT = 10;  // sideways run of the slide in and out
  static constexpr float MinCamSize = 4;      // smallest camera half-height
  static constexpr float six16 = 0.5625f;
  static constexpr int kPooledTileViews = 144;  // the largest shipped board
  // Where free tile views wait, far outside any camera's fit.
  static constexpr engine::Vec3 kOffBoard{0, -100000, 0};

  // A board root with its tile parent, moving effect and tile-view pool, in
  // the scene being built (or the active one), fitted to `cam` (null: the
  // main camera).
  static GameViewManager* Create(engine::Camera* cam = nullptr);

  // Layout fields
  engine::GameObject* cardParent = nullptr;
  // Where the tile views come from and go back to; none: each level makes
  // its own and destroys them.
  engine::Ref<Norvix::QEL::PoolManager> pool;
  GameViewAsset asset = GameViewAsset::Default();
  std::shared_ptr<TileSet> currentTileSet;
  std::map<int, CardView*> cardViews;  // by uniqueId; live from InitMap to CleanMap
  struct Bounds {
    engine::Vec3 center, size;
  } targetBounds;
  engine::Vec2 Margin{0.5f, 3.2f};
  float marginY = 0.05f;
  float Size = 0;
  bool isHeight = false;
  engine::GameObject* ToolCheat = nullptr;
  engine::Ref<engine::Camera> cam;  // null: the main camera
  engine::Ref<TileFocus> focus;     // the keyboard's focus ring
  static inline thread_local int minX = 999, maxX = -999;

  // Animation fields
  engine::Ease easing = engine::Ease::InSine;
  float matchingTime = 0.4f;
  float disance = 0.34f;
  engine::GameObject* movingEffect = nullptr;
  int refreshViewUndoId = -1;

  // Screen width / height, taken once on first use; ResetAspect takes it
  // again (a display that changed shape, tests).
  static float curAspect();
  static void ResetAspect();

  // Building and clearing the board
  void InitMap(int mapId, const CardList& list);
  void CleanMap();
  static engine::Vec3 GetCardPos(const CardData& data, engine::Vec2 cardOffset,
                                 const std::vector<engine::Vec2>& layerOffset);
  void OnTilesetChanged();
  void OnCardChangeView(int cardId);
  float getMid();
  void LoadTool();

  // Grey states and camera
  void RefeshView(bool showAnim);
  void DebugSize() { RefeshView(true); }
  void RecaculaSize();

  // Events of the controller (animations)
  void OnCardSelectChanged(int cardId, bool isSelect);
  void OnSelectFail(const std::vector<int>& obj);
  void OnMatched(int view1Id, int view2Id);
  void OnHint(int view1Id, int view2Id);
  void OnUndo(std::shared_ptr<CardData> view1Data, std::shared_ptr<CardData> view2Data);
  void OnShuffle();
  void CleanShuffleMap(bool isAutoShffle);
  void ResetupMapShuffle();
  void OnEnd();

  // Animation helpers
  std::pair<TweenData, TweenData> getTweenData(CardView* view1, CardView* view2);
  void ResetCardView(CardView* view, const CardData& data);
  void ClearHintAndClick();
  void SortMap(std::function<void()> OnComplete);
  engine::Task StartSort(std::map<int, std::vector<SortData>> tweenDatas,
                         std::function<void()> onComplete, bool Descending);
  static float RockAngle(float x);  // the blocked-tile rock, degrees at progress x

  // Looking up (the scripted driver, tests)
  CardView* GetCardView(int id) const;
  // The tile view on top at a display point whose tile is still on the
  // board, or null.
  CardView* CardViewAt(engine::Vec2 screen) const;
  // Taps tile `id` the way a finger does; false when it has no view.
  bool TapTile(int id);
  engine::Camera* camera() const;
  bool sliding() const;  // a layer-by-layer slide is running

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  // The camera's target and half-height for the tiles that remain (their
  // grey states refreshed on the way when `greyStates`); false without any.
  bool FitTarget(bool greyStates, engine::Vec3& target, float& H);
  void Subscribe();
  void Unsubscribe();
  void BuildViews(const CardList& list);
  void ReleaseView(engine::GameObject* go);  // back to the pool, or destroyed
  void HideIdleViews();                      // the pool's free views, switched off
  static Norvix::QEL::PoolManager* MakeTileViewPool(engine::GameObject* parent,
                                                    engine::Template cardView);
  void FitCamera(engine::Vec3 target, float halfHeight, bool showAnim);
  engine::Vec3 FitToBoardArea();  // sets Size and isHeight; the camera's target
  void DetachMovingEffect();
  void StopBoardMotion();  // every tween, task and delayed call of the old board
  void OnWorldClick(engine::Vec2 screen);
  std::map<int, std::vector<SortData>> SlideGroups(bool outwards);

  engine::EventToken clickToken_;
  std::vector<engine::TaskHandle> sortTasks_;  // slides may overlap (a shuffle during the opening)
  bool subscribed_ = false;
  bool idleShown_ = true;                 // free views may still be enabled (off the board)
  std::pair<int, int> fittedSize_{0, 0};  // the display size the camera was last fitted for
};

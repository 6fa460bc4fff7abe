// The level editor: edits the slot list of one layout on a 100 x 100 grid
// of half-tile units, one layer at a time, keeps a board built from the
// slots, gives every slot its step by the dealing simulation, previews the
// board with the first steps removed, marks raised tiles that are not fully
// supported, saves the layout and starts a play test. The scene "Tools"
// draws its views and binds its controls; everything here runs without a
// window, so the scene tests drive it directly.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "game/board/GameBroad.h"
#include "game/board/IntPoint.h"
#include "game/board/MapData.h"

namespace engine {
class Camera;
}

// The view of one slot: where it is, how it is tinted, whether it takes
// clicks. The scene draws these; the editor only sets them.
struct ToolCardView {
  static inline const engine::Color grey{188 / 255.0f, 188 / 255.0f, 188 / 255.0f, 1};

  int index = 0;   // position in the board's tile list (slot index without a board)
  Vector3Int pos;  // x, y, layer
  int step = 0;    // the tile's step
  bool canClick = true;
  bool visible = true;  // on the edited layer (or all layers shown)
  bool removed = false;
  bool error = false;                            // marked unsupported
  engine::Color color = engine::Color::White();  // tint of the tile's sprite, opacity included

  void SetData(Vector3Int p) { pos = p; }
  void setCanClick(bool isClick);
  void SetVisiable(bool isVisiable, float alphaLayer);
  void OnAlphaChanged(float alphaLayer);
  void setRemoved(bool isRemoved) { removed = isRemoved; }
  void SetError(bool e);
  bool colliderOn() const { return visible && !removed; }
};

// The message popup with OK and Cancel.
struct ToolMessage {
  bool shown = false;
  std::string txtMessage;
  std::function<void()> OnCancel, OnOk;

  void ShowPopup(std::string message, std::function<void()> onCancel = {},
                 std::function<void()> onOk = {});
  void OnOk_Click();
  void OnCancel_Click();

 private:
  void Answer(std::function<void()>& slot);
};

class ToolControl : public engine::Component {
 public:
  static constexpr int MAX_LAYER = 11;  // currentLayer value that shows every layer
  static constexpr int GRID = 100;      // grid cells each way
  static inline const char* Partent = "{0}\t{1}\t{2}\n";  // line of the step table
  static inline const char* ExportName = "__Export.xls";  // tab-separated text despite the name

  static inline thread_local ToolControl* api = nullptr;
  static inline thread_local std::vector<int> listPrecents = std::vector<int>(100, 1000);
  static inline thread_local int layerEditedIndex = -1;
  static inline thread_local bool sliderDirty = false;

  // State ------------------------------------------------------------------
  std::vector<MapPosition> positions;
  std::unique_ptr<GameBroad> broad;  // null while the slot count is odd
  std::map<int, ToolCardView> cardViews;
  std::vector<std::string> stepRows;  // the step rows' texts, one per step
  int currentLayer = MAX_LAYER;
  int maxStepCount = 5;
  float alphaLayer = 0.1f;
  bool isAdding = false, isDelete = false;
  int currentSaveMap = -1;
  bool dirty = false;
  bool showError = true;
  std::string mapInput, saveMapField, winrateInput = "90";
  float sliderLayer = 1, sliderCamera = 0, sliderStep = 0, sliderAlpha = 0.1f;
  std::string txtLayer = "Layer: 11", txtStepView = "Step: -1";
  engine::Vec2 limitArea;  // centre of the slot views
  engine::Camera* camera = nullptr;
  float cameraUnits = 1;  // scene units per unit of the zoom slider's sizes
  ToolMessage toolMessage;
  int viewVersion = 0;  // counts the refreshes of the views, for whoever draws them
  std::string status;   // the status line: tile count, evenness, faults, last problem

  // Bound to controls ----------------------------------------------------------
  void LoadMap();
  void LoadNext();
  void SaveMap();
  void Play();
  void newScene();
  void SetAdd();
  void Delete();
  void SetStateAdd(bool isAdd);
  void SetLayer(int) { dirty = true; }
  void ReloadMap();
  void FlipX();
  void FlipY();
  void LoadAI();
  void ExportExcell();
  void reimport();

  // Sliders (values 0 to 1) and clicks
  void OnLayerChanged(float value);
  void OnCameraChanged(float value);
  void OnStepChanged(float val);
  void OnAlphachanged(float value);
  void OnSliderChangedValue(int index, int value);  // value in percent
  void OnClickGrid(Vector2Int grid);
  void OnCardViewClick(Vector3Int view);
  void SetLayerSlider(float value);  // moves the layer slider as a hand would
  void SetStepSlider(float value);

  // For other tools
  void LoadMap(const std::shared_ptr<MapData>& map);
  void LoadMap(int mapi);
  // Shows the slots of a layout read from a chapter's content pack (when
  // the pack answers); nothing else of the editor's state changes.
  void LoadMap(const std::string& chapter, int map);
  // The same for slots at hand (a layout file of the picture capture).
  void ShowSlots(std::vector<MapPosition> slots) { LoadView(std::move(slots)); }
  static std::vector<Vector3Int> CheckMapError(const CardList& data);
  // Pairs of slot indices on one layer whose tiles overlap.
  static std::vector<std::pair<int, int>> Overlaps(const std::vector<MapPosition>& slots);
  void LoadToolMap(int id);
  void ChangeStep(int step, bool updateProgress);
  void RefreshView();
  void ReloadMapViewData(bool changeStep);

  // Undo and redo of slot edits
  bool Undo();
  bool Redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  // Step-percentage table
  static std::string ListToString(const std::vector<int>& list);
  static std::vector<int> StringToList(const std::string& text);
  static std::filesystem::path TableFolder();  // where the layouts and the table are
  bool busy() const { return table_.IsRunning(); }

  // Faults of the current slots, as the status line and the save name them.
  std::string FaultText() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Snapshot {
    std::vector<MapPosition> positions;
    std::vector<int> percents;
  };

  void LoadView(std::vector<MapPosition> slots);
  void GeneratePercent();
  void CreateSlider(int viewCount);
  void Add(MapPosition pos);
  void Save();
  void StartPlay();
  void ShowRecord(const MapData& map, bool setWinRate);
  void Flip(bool alongX);
  void Remember();  // the slots as they are, before an edit
  void Restore(const Snapshot& s);
  void UpdateStatus();
  std::optional<int> ReadId(const std::string& text) const;
  // The layout saved under `id`, or nothing; an unreadable file is named
  // in `problem` and must not be written over.
  std::shared_ptr<MapData> ReadLayout(int id, std::string& problem);
  engine::Task readFile();
  engine::Task Import();

  std::vector<int> peel_;  // the board's peel profile, tile counts per pass
  std::vector<Snapshot> undo_, redo_;
  std::string problem_;           // the last load's failure, for the status line
  bool confirmedFaults_ = false;  // the designer said yes to saving a faulty layout
  engine::TaskHandle table_;
};

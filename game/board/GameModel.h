// The rules side of one level in play: builds the board from a layout,
// answers whether a tile may be selected, removes matched pairs, keeps the
// undo stack, tells when the board is empty and holds the time allowance
// and the stars. No timer, no events: the game controller drives it and
// decides what each answer means. Also keeps the layouts read by getMap and
// writes the level tools' layouts (GameModelMaps.cpp).
#pragma once

#include <filesystem>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "game/board/GameBroad.h"
#include "game/board/MapData.h"

class GameModel {
 public:
  int CardViewCount = 42;  // distinct tile faces
  int CurStar = 3;         // stars still earned for this level, 1 to 3
  int CurrentMapId = 0;
  std::vector<std::shared_ptr<MapData>> Maps;  // layouts read by getMap
  float TimeSucjection = 0;                    // the level's time allowance, seconds
  std::stack<int> stackRemoved;                // uniqueIds of matched tiles, two per match
  std::shared_ptr<GameBroad> gameBroad;        // the board in play; null before the first level
  std::shared_ptr<MapData> curMapData;

  // Starting a level
  // Builds the board on the layout's stored steps with fresh faces; sets the
  // current layout and id, a new undo stack, the time allowance and 3 stars.
  // A null layout starts nothing and answers an empty list.
  CardList RandomMapData(const std::shared_ptr<MapData>& map);
  // The level tools' start: optionally recomputes the steps first
  // (randomView). Leaves the current layout and id alone.
  CardList RandomMapData(const std::shared_ptr<MapData>& data, bool randomView);
  void RandomReadyCard();                  // the automatic shuffle of the remaining tiles
  float timeSujection(int winrate) const;  // 1.4 s per tile of the board; winrate unused

  // Playing
  // Free by the rule over the whole board. When blocked, listLimit holds the
  // blocking ids then cardId (an unknown id is blocked by nothing).
  bool isCanClick(int cardId, std::vector<int>& listLimit);
  // Removes the pair when both are distinct, present, free and alike;
  // shuffle tells whether no free pair is left afterwards.
  bool CheckAndRemoveMatched(int view1, int view2, bool& shuffle);
  // Puts the last matched pair back: view1 is the second tile of that
  // match, view2 the first. False (both null) when nothing is left to undo.
  bool Undo(std::shared_ptr<CardData>& view1, std::shared_ptr<CardData>& view2);
  bool IsEnd() const;      // every tile removed
  void CompleteAllCard();  // marks every tile removed, to finish at once

  // Reading the board
  const CardList& GetAllCard() const;
  std::shared_ptr<CardData> getCardData(int cardId) const;
  const std::vector<int>& getListCanMatch() const;
  int GetCardAvailableCount() const;
  bool refreshSlot();

  // Layouts (GameModelMaps.cpp)
  // From the cache, else the layouts folder, else the built-in resource
  // "map/map_<id>"; null (and a warning) when there is none.
  std::shared_ptr<MapData> getMap(int id);
  // Where SaveData writes: "map_<id>.json" in the layouts folder.
  std::string GetMapPath(int id) const;
  // Writes json as the whole file (atomically) and clears Maps. False, with
  // an error line, when the file cannot be written.
  bool SaveData(int id, const std::string& json);

  // The writable layouts folder of the desktop: SetLayoutsDir, else
  // $MAHJONG_LAYOUTS_DIR, else the source tree's assets/layouts in a build
  // from the source tree, else "layouts" in the persistent data folder. An
  // empty path restores the default.
  static void SetLayoutsDir(const std::filesystem::path& dir);
  static std::filesystem::path LayoutsDir();
};

// Small boards for the board tests: tiles from (x, y, layer, step) slots,
// faces set by hand, and a check that a dealt board clears step by step.
#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/board/GameBroad.h"
#include "game/board/MapData.h"

namespace board_test {

inline CardList Tiles(std::initializer_list<MapPosition> slots) {
  return GameBroad::Processor(std::vector<MapPosition>(slots));
}

inline void SetFaces(const CardList& tiles, std::initializer_list<int> faces) {
  size_t i = 0;
  for (int f : faces) tiles[i++]->index = f;
}

// A board over given tiles without dealing them fresh faces: the faces are
// put back after the constructor has dealt.
inline GameBroad BoardWithFaces(CardList tiles, std::initializer_list<int> faces) {
  GameBroad board({}, tiles, 42, 2);
  SetFaces(tiles, faces);
  board.RefreshSlot();
  return board;
}

inline std::vector<int> Ids(const CardList& tiles) {
  std::vector<int> ids;
  for (const auto& c : tiles) ids.push_back(c->uniqueId);
  return ids;
}

inline std::map<int, int> FaceCounts(const CardList& tiles) {
  std::map<int, int> counts;
  for (const auto& c : tiles)
    if (!c->isRemoved) ++counts[c->index];
  return counts;
}

// Removes the board's remaining tiles step by step: within each step, any
// two free tiles of the step with equal faces. Answers an empty string when
// the board empties, else what got stuck.
inline std::string ClearStepByStep(const CardList& tiles) {
  std::vector<int> steps;
  for (const auto& c : tiles)
    if (!c->isRemoved) steps.push_back(c->viewIndex);
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  for (int s : steps) {
    for (;;) {
      std::vector<std::shared_ptr<CardData>> free;
      bool left = false;
      for (const auto& c : tiles) {
        if (c->isRemoved || c->viewIndex != s) continue;
        left = true;
        if (!GameBroad::checkCannotActive(tiles, *c)) free.push_back(c);
      }
      if (!left) break;
      bool removed = false;
      for (size_t a = 0; a < free.size() && !removed; ++a)
        for (size_t b = a + 1; b < free.size() && !removed; ++b)
          if (free[a]->index == free[b]->index) {
            free[a]->isRemoved = free[b]->isRemoved = true;
            removed = true;
          }
      if (!removed) return "stuck in step " + std::to_string(s);
    }
  }
  for (const auto& c : tiles)
    if (!c->isRemoved) return "tile " + std::to_string(c->uniqueId) + " left";
  return "";
}

inline std::shared_ptr<MapData> ShippedLayout(int id) {
  std::string text;
  const std::string path =
      std::string(MAHJONG_SOURCE_DIR) + "/assets/layouts/map_" + std::to_string(id) + ".json";
  if (!engine::platform::ReadFile(path, text)) return nullptr;
  return MapData::FromJson(text);
}

// Ids of every layout file in assets/layouts, ascending.
inline std::vector<int> ShippedIds() {
  std::vector<int> ids;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MAHJONG_SOURCE_DIR) + "/assets/layouts")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("map_", 0) == 0 && entry.path().extension() == ".json")
      ids.push_back(std::stoi(file.substr(4)));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace board_test

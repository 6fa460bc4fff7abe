// The chapters in order of play, read from the chapter table ("groupconfig"):
// tab-separated, one chapter per column, the first line holding the names.
// Answers which chapter holds a map and which chapter has a number.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/progress/GroupData.h"
#include "game/util/MonoSingleton.h"

class GameConfig : public MonoSingleton<GameConfig> {
 public:
  // Chapters in order of Id; empty until Init has run.
  std::vector<std::shared_ptr<GroupData>> groups;

  // Builds groups from the table text, replacing any earlier list.
  void Init(std::string_view groupText);
  // The chapters a table text describes.
  static std::vector<std::shared_ptr<GroupData>> ReadGroups(std::string_view groupText);

  // The first chapter (in Id order) listing the map, or none.
  std::shared_ptr<GroupData> getGroupWithMapId(int map) const;
  // The chapter numbered `group`, or none.
  std::shared_ptr<GroupData> getGroup(int group) const;
};

#include "game/progress/GameConfig.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "game/progress/ColumnReader.h"

namespace {

// A 32-bit decimal integer with an optional sign and nothing else.
bool ParseInt32(std::string_view s, int& out) {
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
  }
  if (s.empty()) return false;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  out = value;
  return true;
}

}  // namespace

void GameConfig::Init(std::string_view groupText) { groups = ReadGroups(groupText); }

std::vector<std::shared_ptr<GroupData>> GameConfig::ReadGroups(std::string_view groupText) {
  std::vector<std::shared_ptr<GroupData>> groups;
  int id = 0;
  for (const auto& [name, cells] : ColumnReader::Read(groupText, '\t')) {
    auto group = std::make_shared<GroupData>();
    group->GroupName = name;
    group->Id = ++id;
    for (const auto& cell : cells) {
      int map = 0;
      if (!ParseInt32(cell, map)) continue;
      group->lstMaps.push_back(map);
      group->cacheMapId.insert(map);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::shared_ptr<GroupData> GameConfig::getGroupWithMapId(int map) const {
  for (const auto& group : groups)
    if (group->Contains(map)) return group;
  return nullptr;
}

std::shared_ptr<GroupData> GameConfig::getGroup(int group) const {
  for (const auto& g : groups)
    if (g->Id == group) return g;
  return nullptr;
}

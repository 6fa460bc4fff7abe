// One chapter: its number, its name (also the name of its content pack) and
// its levels in order of play.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

struct GroupData {
  int Id = 0;                          // 1 for the first chapter, then 2, 3, ...
  std::string GroupName;               // as written in the chapter table
  std::vector<int> lstMaps;            // map ids in order of play
  std::unordered_set<int> cacheMapId;  // the same ids, for membership tests

  bool Contains(int mapId) const { return cacheMapId.count(mapId) != 0; }

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("GroupName", GroupName);
    v("lstMaps", lstMaps);
  }
};

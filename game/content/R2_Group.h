// Content layer: a set of requests that completes when all its members have.
//
// BeginGroup opens a group (nested in the innermost open one); every request
// made while a group is open becomes an important member of it; EndGroup
// closes it. The group starts when a member starts, reports progress at
// most every 0.1 s, fails when an important member fails and completes with
// a map of every member's content (by localId, else assetId).
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "game/content/R2_Process.h"

class R2_Asset;

class R2_Group : public R2_Process {
 public:
  static constexpr float GROUP_PROGRESS_DELAY = 0.1f;

  static std::shared_ptr<R2_Group> BeginGroup(const std::string& name);
  static void EndGroup(const std::string& verifyGroupName = "");
  static void Add(const std::shared_ptr<R2_Asset>& asset);
  static std::shared_ptr<R2_Group> GetGroup(const std::string& name);
  static std::map<std::string, std::shared_ptr<R2_Group>>& groupMap();
  static std::vector<std::shared_ptr<R2_Group>>& openedGroups();

  void OnChildrenStatus(R2_Process* child) override;
  std::string TypeLabel() const override { return "R2_Group"; }
  std::string IdLabel() const override { return groupName; }

  std::map<std::string, std::any> loadedDict;
  int32_t internalId = 0;  // declared, not used
  std::string groupName;
};

// Content layer: diagnostics of requests and web transfers.
//
// One R2_Log record per request while it runs, all kept in the world's
// shared list (Resources2 logs) so a debug view can show what loaded from
// where and how long it took. WWWInfo records one web transfer the same way.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum class R2_LogStatus { QUEUE = 0, START = 1, COMPLETE = 2, ERROR = 3 };
enum class R2_LogLocation {
  None = 0,
  Resources = 1,
  StreamingAssets = 2,
  Local = 3,
  Web = 4,
  AssetBundle = 5
};

class R2_Log {
 public:
  // Shared list and switches (per world)
  static std::vector<std::shared_ptr<R2_Log>>& logs();
  static bool& ENABLE_LOG();
  static bool& needSort();
  static std::shared_ptr<R2_Log> Create();  // a new record in the shared list

  std::string ToString() const;

  std::string id;
  std::string url;
  std::string typeT;  // short type name
  double createTime = 0;
  double startTime = 0;
  double finishTime = 0;
  R2_LogStatus status = R2_LogStatus::QUEUE;
  R2_LogLocation location = R2_LogLocation::None;
  std::string errorMessage;
  int priority = 0;
  std::string hash128;
  bool preferLocal = true;
  std::string globalId;
  std::string localId;
  int updater = -1;
  std::string loader;
  float progress = 0;
  bool expand = false;
};

struct WWWInfo {
  std::string url;
  int status = 0;  // 0 running, 1 done, 2 failed
  float progress = 0;
  double startTime = 0;
  double duration = 0;
};

#include "game/content/R2_Log.h"

#include "game/content/R2_State.h"

namespace {
const char* StatusText(R2_LogStatus s) {
  switch (s) {
    case R2_LogStatus::QUEUE:
      return "QUEUE";
    case R2_LogStatus::START:
      return "START";
    case R2_LogStatus::COMPLETE:
      return "COMPLETE";
    case R2_LogStatus::ERROR:
      return "ERROR";
  }
  return "QUEUE";
}
const char* LocationText(R2_LogLocation l) {
  switch (l) {
    case R2_LogLocation::None:
      return "None";
    case R2_LogLocation::Resources:
      return "Resources";
    case R2_LogLocation::StreamingAssets:
      return "StreamingAssets";
    case R2_LogLocation::Local:
      return "Local";
    case R2_LogLocation::Web:
      return "Web";
    case R2_LogLocation::AssetBundle:
      return "AssetBundle";
  }
  return "None";
}
std::string Seconds(double t) {
  std::string s = std::to_string(t);
  return s;
}
}  // namespace

std::vector<std::shared_ptr<R2_Log>>& R2_Log::logs() {
  return R2_State::Get().logs;
}
bool& R2_Log::ENABLE_LOG() {
  return R2_State::Get().enableLog;
}
bool& R2_Log::needSort() {
  return R2_State::Get().needSort;
}

std::shared_ptr<R2_Log> R2_Log::Create() {
  auto log = std::make_shared<R2_Log>();
  logs().push_back(log);
  return log;
}

std::string R2_Log::ToString() const {
  return "[updater=" + std::to_string(updater) + " id=" + id + "] status=" + StatusText(status) +
         " typeT=" + typeT + "\n" + url + "\ncreateTime=" + Seconds(createTime) +
         " startTime=" + Seconds(startTime) + " finishTime=" + Seconds(finishTime) + " \n" +
         errorMessage + "\npriority=" + std::to_string(priority) + " hash=" + hash128 +
         " loader=" + loader + " location=" + LocationText(location);
}

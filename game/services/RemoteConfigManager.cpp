#include "game/services/RemoteConfigManager.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>

#include "engine/core/Charconv.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Settings.h"
#include "game/progress/PlayerPrefs.h"
#include "game/util/Async.h"

namespace {

// The service's side: defaults, then the values fetched and activated.
struct ConfigValues {
  std::map<std::string, int64_t> defaults;
  std::map<std::string, int64_t> fetched;
  std::map<std::string, int64_t> active;
};
thread_local ConfigValues values;

// The document's integers; a numeric string counts as one, as the service
// reads values as text. Anything else is not a value for the key.
bool ReadDocument(const std::string& text, std::map<std::string, int64_t>& out,
                  std::string& error) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the answer is not a JSON object";
    return false;
  }
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_integer()) {
      out[key] = value.is_number_unsigned() ? int64_t(value.get<uint64_t>()) : value.get<int64_t>();
    } else if (value.is_string()) {
      const std::string& s = value.get_ref<const std::string&>();
      int64_t n = 0;
      const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
      if (ec == std::errc() && end == s.data() + s.size()) out[key] = n;
    }
  }
  return true;
}

double TimeoutSeconds() {
  const std::string text = engine::Settings::Value(RemoteConfigManager::kTimeoutSetting);
  double seconds = 0;
  const auto [end, ec] = engine::text::FloatFromChars(text.data(), text.data() + text.size(), seconds);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !(seconds > 0))
    return RemoteConfigManager::kDefaultTimeoutSeconds;
  return seconds;
}

void Faulted(const std::string& error) {
  engine::LogWarning("remote -- RemoteConfig: fetch faulted: " + error);
  RemoteConfigManager::DoneInit = true;
}

}  // namespace

void RemoteConfigManager::Init() {
  if (isInit) return;
  isInit = true;
  interstitial_interval = kDefaultInterval;
  values = {};
  values.defaults[interstitial_intervalKey] = kDefaultInterval;
  FetchDataAsync();
}

void RemoteConfigManager::FetchDataAsync() {
  engine::Log("remote -- FetchDataAsync");
  engine::Log("remote -- task2  is complete");
  const std::string url = engine::Settings::Value(kUrlSetting);
  if (url.empty()) {
    engine::Log("remote --  FeetchComplete");
    Faulted("no remoteConfigUrl set");
    return;
  }
  engine::net::WebRequestOptions options;
  options.timeoutSeconds = TimeoutSeconds();
  options.connectTimeoutSeconds = options.timeoutSeconds;
  options.maxBytes = 64 * 1024;  // one small document
  auto request = engine::net::WebRequest::Get(url, options);
  // The answer is continued on the main thread, in a later frame.
  if (!gc::Async::Wait([request] { return request->isDone(); },
                       [request] { FeetchComplete(*request); })) {
    request->Dispose();
    engine::Log("remote --  FeetchComplete");
    Faulted("no frame loop to wait in");
  }
}

void RemoteConfigManager::FeetchComplete(const engine::net::WebRequest& task) {
  engine::Log("remote --  FeetchComplete");
  if (!task.error().empty()) {
    Faulted(task.error());
    return;
  }
  std::string error;
  std::map<std::string, int64_t> fetched;
  if (!ReadDocument(task.text(), fetched, error)) {
    Faulted(error);
    return;
  }
  values.fetched = std::move(fetched);
  engine::Log("remote -- task2  is success");
  values.active = values.fetched;
  engine::Log("remote -- no co vo day ko?");
  RefrectProperties();
  DoneInit = true;
  InitOk = true;
}

void RemoteConfigManager::RefrectProperties() {
  engine::Log("remote -- refreshproperties");
  int64_t value = 0;
  if (auto it = values.active.find(interstitial_intervalKey); it != values.active.end())
    value = it->second;
  else if (auto d = values.defaults.find(interstitial_intervalKey); d != values.defaults.end())
    value = d->second;
  interstitial_interval = int32_t(uint32_t(uint64_t(value)));  // the low 32 bits
  PlayerPrefs::SetInt(PlayerPrefs::Keys::interstitial_interval, interstitial_interval);
}

void RemoteConfigManager::ResetForTests() {
  interstitial_interval = kDefaultInterval;
  isInit = DoneInit = InitOk = false;
  values = {};
}

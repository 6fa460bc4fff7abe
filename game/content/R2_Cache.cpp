#include "game/content/R2_Cache.h"

#include <algorithm>

#include "engine/core/Log.h"

void R2_Cache::Add(const std::string& key, const std::shared_ptr<void>& obj) {
  dict.emplace(key, obj);
}

std::shared_ptr<void> R2_Cache::Get(const std::string& key) {
  if (key.empty()) {
    engine::LogWarning("key should not be null or empty");
    return nullptr;
  }
  auto it = dict.find(key);
  if (it == dict.end()) return nullptr;
  std::shared_ptr<void> target = it->second.lock();
  if (!target) {
    dict.erase(it);
    return nullptr;
  }
  Prioritize(target);
  return target;
}

void R2_Cache::Set(const std::string& key, const std::shared_ptr<void>& value) {
  if (key.empty()) {
    engine::LogWarning("key should not be null or empty");
    return;
  }
  if (dict.count(key)) return;
  dict.emplace(key, value);
  if (size <= 0) return;  // a size-0 cache keeps no strong references
  if (int(list.size()) >= size) list.erase(list.begin());
  list.push_back(value);
}

void R2_Cache::Prioritize(const std::shared_ptr<void>& obj) {
  // An empty strong list stays empty: only the setter starts it.
  if (list.empty() || list.back() == obj) return;
  auto it = std::find(list.begin(), list.end(), obj);
  if (it != list.end()) {
    list.erase(it);
    list.push_back(obj);
    return;
  }
  if (int(list.size()) >= size) list.erase(list.begin());
  list.push_back(obj);
}

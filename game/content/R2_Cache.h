// Content layer: a map of weak references with a short list of strong ones.
//
// Entries live as long as something holds them; the strong list keeps the
// `size` most recently used alive besides. With size 0 (the web loader's
// cache of running downloads) nothing is kept by the cache itself.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class R2_Cache {
 public:
  R2_Cache(std::string id, int size) : id(std::move(id)), size(size) {}

  // Stores a weak reference under a new id.
  void Add(const std::string& key, const std::shared_ptr<void>& obj);
  // The live entry (moved to the end of the strong list), or null; a dead
  // entry is removed. An empty key logs a warning.
  std::shared_ptr<void> Get(const std::string& key);
  template <class T>
  std::shared_ptr<T> Get(const std::string& key) {
    return std::static_pointer_cast<T>(Get(key));
  }
  // Stores value under a key that has no entry yet (an existing entry wins).
  void Set(const std::string& key, const std::shared_ptr<void>& value);
  void Prioritize(const std::shared_ptr<void>& obj);

  std::string id;
  int size;
  std::vector<std::shared_ptr<void>> list;  // strong, most recently used last
  std::map<std::string, std::weak_ptr<void>> dict;
};

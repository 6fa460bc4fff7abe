/*
 * Turns manifest JSON into a searchable list of packs and back. Parse checks the whole list before
 * it builds anything, so a caller gets either a complete manifest or null with a reason. The
 * queries scan the entries in listed order, and the dependency walk goes from pack to pack through
 * the same lookup by name.
 */
#include "engine/assets/PackManifest.h"

#include <set>

#include "engine/assets/ContentPack.h"
#include "engine/serial/Json.h"

namespace engine::assets {
namespace {

struct ManifestRecord {
  std::vector<PackManifestEntry> bundles;
  template <class V>
  void Fields(V& v) {
    v("bundles", bundles);
  }
};

}  // namespace

std::shared_ptr<PackManifest> PackManifest::Parse(std::string_view json, std::string* error) {
  std::string why;
  auto record = serial::FromJson<ManifestRecord>(json, &why);
  auto fail = [&](std::string reason) -> std::shared_ptr<PackManifest> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (!record) return fail("manifest is not valid: " + why);
  std::set<std::string> names;
  for (const auto& e : record->bundles) {
    if (!IsValidPackObjectName(e.name)) return fail("manifest lists a bad pack name");
    auto h = Hash128::Parse(e.hash);
    if (!h || !h->isValid()) return fail("manifest has a bad hash for '" + e.name + "'");
    if (!names.insert(e.name).second) return fail("manifest lists '" + e.name + "' twice");
  }
  // A second pass, since a pack may depend on one listed after it; the name set is complete only
  // now.
  for (const auto& e : record->bundles) {
    for (const auto& d : e.dependencies) {
      if (!names.count(d)) return fail("'" + e.name + "' depends on unlisted pack '" + d + "'");
    }
  }
  auto m = std::make_shared<PackManifest>();
  m->bundles = std::move(record->bundles);
  return m;
}

std::string PackManifest::ToJson() const {
  ManifestRecord r{bundles};
  return serial::ToJson(r);
}

// The pointer goes into bundles, so it holds only until that vector changes.
const PackManifestEntry* PackManifest::Entry(std::string_view name) const {
  for (const auto& e : bundles) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::vector<std::string> PackManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  for (const auto& e : bundles) out.push_back(e.name);
  return out;
}

std::optional<Hash128> PackManifest::GetAssetBundleHash(std::string_view name) const {
  const PackManifestEntry* e = Entry(name);
  if (!e) return std::nullopt;
  return Hash128::Parse(e->hash);
}

std::vector<std::string> PackManifest::GetAllDependencies(std::string_view name) const {
  std::vector<std::string> out;
  // Starting with the name itself keeps a pack out of its own result when a cycle leads back to
  // it. If A needs B and C, B needs C, and C needs A, the answer for A is B, C.
  std::set<std::string> seen{std::string(name)};
  std::vector<std::string> todo;
  if (const auto* e = Entry(name)) todo = e->dependencies;
  // Walk breadth-first; the seen set also stops dependency cycles.
  for (size_t i = 0; i < todo.size(); ++i) {
    const std::string d = todo[i];
    if (!seen.insert(d).second) continue;
    out.push_back(d);
    if (const auto* e = Entry(d))
      todo.insert(todo.end(), e->dependencies.begin(), e->dependencies.end());
  }
  return out;
}

}  // namespace engine::assets

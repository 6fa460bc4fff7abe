#include "engine/core/Templates.h"

#include <map>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::map<std::string, Template>& TemplateRegistry() {
  static std::map<std::string, Template> r;
  return r;
}

}  // namespace

void RegisterTemplate(const std::string& name, Template factory) {
  std::lock_guard lock(g_mutex);
  TemplateRegistry()[name] = std::move(factory);
}

bool HasTemplate(const std::string& name) {
  std::lock_guard lock(g_mutex);
  return TemplateRegistry().count(name) > 0;
}

Template FindTemplate(const std::string& name) {
  std::lock_guard lock(g_mutex);
  auto it = TemplateRegistry().find(name);
  return it == TemplateRegistry().end() ? Template{} : it->second;
}

GameObject* Instantiate(const std::string& templateName, GameObject* parent) {
  Template factory = FindTemplate(templateName);
  if (!factory) {
    LogError("Instantiate: no template named '" + templateName + "'");
    return nullptr;
  }
  return Instantiate(factory, parent);
}

GameObject* Instantiate(const Template& factory, GameObject* parent) {
  if (!factory) return nullptr;
  World& w = World::Current();
  GameObject* made = nullptr;
  w.BeginBuild();
  made = factory();
  // Keep the template's local values under the new parent.
  if (made && parent) made->SetParent(parent, false);
  w.EndBuild();
  return made;
}

void BuildWithoutWaking(const std::function<void()>& build) {
  World& w = World::Current();
  w.BeginBuild();
  if (build) build();
  w.EndBuild();
}

}  // namespace engine

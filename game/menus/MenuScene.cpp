#include "game/menus/MenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game_scene {
namespace {

// The boot loads "Menu" after "SampleScene". The menus themselves are part
// of the game scene (so a level opened without the boot has them too);
// this scene only marks that the boot brought the menus up.
void BuildMenu(engine::Scene) {
  engine::GameObject::Create("Menu");
}

}  // namespace

void RegisterMenuScene() {
  engine::SceneManager::RegisterScene("Menu", BuildMenu);
}

}  // namespace game_scene

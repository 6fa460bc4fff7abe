#include "game/menus/MenuCommands.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScriptDriver.h"
#include "game/menus/ChapterManager.h"
#include "game/menus/LevelManager.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/menus/TutorialSettingManager.h"

namespace game_scene {
namespace {

using engine::script::Context;

MenuCanvasManager* MenuManager() {
  return engine::FindObjectOfType<MenuCanvasManager>(true);
}

bool ExpectPopup(Context& c) {
  if (c.args.size() != 1) return c.error = "usage: expect-popup NAME", false;
  MenuCanvasManager* menu = MenuManager();
  if (!menu) return c.error = "no menus in the scene", false;
  const std::string shown = ToString(menu->popupState());
  if (shown != c.args[0]) return c.error = "the popup is " + shown, false;
  return true;
}

bool ExpectPage(Context& c) {
  long want;
  if (c.args.size() != 1 || !engine::script::ParseInt(c.args[0], want))
    return c.error = "usage: expect-page N", false;
  MenuCanvasManager* menu = MenuManager();
  DynamicSnapElement* pages = nullptr;
  if (menu && menu->viewState() == MenuViewState::Chapter && menu->chapters)
    pages = menu->chapters->dynamicSnapElement.get();
  if (menu && menu->viewState() == MenuViewState::Level && menu->levels)
    pages = menu->levels->dynamicSnapElement.get();
  if (!pages) return c.error = "no chapter or level list on screen", false;
  // A swipe's snap is still moving: the page it lands on is the one to check.
  c.app.RunUntil([pages] { return !pages->scroll || !pages->scroll->isMoving(); }, 120);
  const int shown = pages->currentPageNumber();
  if (shown != want)
    return c.error = "the list shows page " + std::to_string(shown) + " of " +
                     std::to_string(pages->pageCount()),
           false;
  return true;
}

bool ExpectSpotlight(Context& c) {
  if (c.args.size() != 1 || (c.args[0] != "on" && c.args[0] != "off"))
    return c.error = "usage: expect-spotlight on|off", false;
  auto* tutorial = engine::FindObjectOfType<TutorialSettingManager>(true);
  if (!tutorial || !tutorial->backGroundTutorial)
    return c.error = "no customisation tutorial", false;
  engine::GameObject* spot = tutorial->backGroundTutorial->gameObject();
  if (c.args[0] == "off") {
    if (spot->activeInHierarchy()) return c.error = "the spotlight is still shown", false;
    return true;
  }
  if (!spot->activeInHierarchy()) return c.error = "no spotlight is shown", false;
  if (!tutorial->btnSetting) return c.error = "the tutorial has no gear to point at", false;
  const engine::Vec2 at = tutorial->backGroundTutorial->canvasRect().center();
  const engine::Vec2 gear = tutorial->btnSetting->canvasRect().center();
  if (std::abs(at.x - gear.x) > 4 || std::abs(at.y - gear.y) > 4)
    return c.error = "the spotlight is not on the gear", false;
  for (auto& group : tutorial->canvasGroupSetting) {
    if (!group) continue;
    const bool tappable = group->interactable() && group->blocksRaycasts();
    if (tappable != (group.get() == tutorial->settingCanvas.get()))
      return c.error = "\"" + group->gameObject()->name() +
                       (tappable ? "\" can be tapped during the tutorial"
                                 : "\" cannot be tapped: the gear must be"),
             false;
  }
  return true;
}

// Taps a level of the level list on screen, like a finger on its card.
bool TapLevel(Context& c) {
  long mapId;
  if (c.args.size() != 1 || !engine::script::ParseInt(c.args[0], mapId))
    return c.error = "usage: tap-level MAPID", false;
  MenuCanvasManager* menu = MenuManager();
  if (!menu || menu->viewState() != MenuViewState::Level || !menu->levels)
    return c.error = "no level list on screen", false;
  // The list fills itself a frame after it is shown.
  engine::Vec2 at;
  if (!c.app.RunUntil([&] { return LevelScreenPosition(int(mapId), at, c.error); }, 30))
    return false;
  c.error.clear();  // the tries before the list filled
  engine::Input::InjectTap(at);
  c.app.RunFrames(2);
  return true;
}

}  // namespace

bool LevelScreenPosition(int mapId, engine::Vec2& out, std::string& error) {
  MenuCanvasManager* menu = MenuManager();
  if (!menu || menu->viewState() != MenuViewState::Level || !menu->levels)
    return error = "no level list on screen", false;
  for (auto& v : menu->levels->levelViews) {
    if (!v || v->mapId != mapId || !v->gameObject()->activeInHierarchy()) continue;
    auto* canvas = v->gameObject()->GetComponentInParent<engine::ui::Canvas>();
    out = canvas->CanvasToScreen(engine::ui::RectOf(v->gameObject())->canvasRect().center());
    return true;
  }
  return error = "the level list shows no level " + std::to_string(mapId), false;
}

void RegisterMenuCommands() {
  engine::script::RegisterCommand("tap-level", TapLevel);
  engine::script::RegisterCommand("expect-popup", ExpectPopup);
  engine::script::RegisterCommand("expect-page", ExpectPage);
  engine::script::RegisterCommand("expect-spotlight", ExpectSpotlight);
}

}  // namespace game_scene

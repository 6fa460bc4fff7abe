// The level list of the current chapter (the Level screen): the chapter's
// name, and one LevelView per level on vertical pages of nine, under the
// title bar's "Level". It opens at the page of the level last played in
// the chapter, fills in each level's picture from the chapter's
// level-picture atlas when it arrives, starts the customisation tutorial
// when it is pending, and its back action returns to the chapter list.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/ContinueCard.h"
#include "game/menus/DynamicSnapElement.h"
#include "game/menus/LevelView.h"
#include "game/menus/StatisticsPanel.h"

class LevelManager : public engine::Component {
 public:
  static constexpr int kLevelsPerPage = 9;  // the jump to the last level played assumes it
  static constexpr int kTopPage = 9;

  // Set where the scene is built
  engine::Ref<engine::ui::Text> txtChapterName;
  std::vector<engine::Ref<LevelView>> levelViews;  // every page's views, in page then child order
  engine::Ref<DynamicSnapElement> dynamicSnapElement;
  engine::Ref<engine::ui::RectTransform> scrollRect;
  engine::Ref<engine::GameObject> titleObj;  // shown only on screens without a notch
  engine::Ref<ContinueCard> continueCard;     // the level kept from the last run
  engine::Ref<StatisticsPanel> statistics;
  bool initedElement = false;

  void Init();
  void BackToChapter();
  void OnPageChanged(int /*page*/) {}  // the list always opens at the last level played

  // The page holding level i (0-based) of the chapter; -1: the top page.
  static int PageOfLevel(int i) { return kTopPage - (i < 0 ? 0 : i / kLevelsPerPage); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Open();
  void ShowPictures(int chapterId, const std::shared_ptr<engine::assets::SpriteAtlas>& atlas);
};

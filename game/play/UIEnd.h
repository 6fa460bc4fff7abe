// The level end screen: best time and this play's time, the star
// animation, the new-best badge, and the next button. Filling it also
// counts the cleared level for the unlocks, reports a completed chapter
// once, and asks for a store review at the 3rd, 8th, 13th, ... end screen.
// The menus call RefreshUI just before they show the screen.
#pragma once

#include <memory>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "game/progress/GroupData.h"

class StarAnimator;

class UIEnd : public engine::Component {
 public:
  static constexpr float kStarDelay = 0.5f;   // from RefreshUI to the star animation
  static constexpr float kBadgeFade = 0.75f;  // the new-best badge's fade in
  static constexpr float kNotchY = -40;

  // Set where the scene is built
  engine::Ref<engine::ui::Text> txtBest, txtRecordTime;
  engine::Ref<StarAnimator> anim;
  engine::Ref<engine::ui::VisualStateSwitcher> vsResetAnim;  // state 0: stars unlit
  engine::Ref<engine::ui::Image> newBest;
  engine::Ref<engine::ui::VisualStateSwitcher> vsNextState;  // 1 available, 0 not
  engine::Ref<engine::ui::Image> NextIcon;
  engine::Color NextIconColor_On = engine::Color::White();
  engine::Color NextIconColor_Off{0.45f, 0.45f, 0.45f, 1};
  engine::Ref<engine::ui::Button> NextBnt;
  engine::Ref<engine::ui::RectTransform> recEndUI;

  bool cacheShowNewBest = false;
  bool cacheLastLevelOfChapter = false;
  int curGroupId = 0;

  void RefreshUI();
  void OnNext_Click();
  void CheckShowNewBest();
  void OnKeyBack();

  static bool isLastLevel(const std::shared_ptr<GroupData>& group, int curMap);
  static bool isNextGroupAvailable(const std::shared_ptr<GroupData>& group);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayStars(int mapId);
};

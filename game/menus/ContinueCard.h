// The offer, on the level list, to continue the level that was in play when
// the game last stopped (killed or quit mid-level): the level's name, its
// clock, stars and tiles left, with "Continue" and "Later". Shown whenever
// the list opens while a level is kept; any other level played drops it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class ContinueCard : public engine::Component {
 public:
  // Set where the scene is built
  engine::Ref<engine::ui::Text> txtLevel, txtDetail;
  std::vector<engine::Ref<engine::ui::Image>> stars;

  // Shows the card when a level is kept (reading it: a bad file is moved
  // aside there), hides it otherwise. True when shown.
  bool Refresh();
  void OnContinue_Click();
  void OnLater_Click();

  // Builds the card (hidden) over `parent`, a screen-filling node.
  static ContinueCard* Build(engine::GameObject* parent);
};

// The menu screen state machine. For now it only holds the chapter the
// player is in: the game controller loads levels from it and analytics names
// levels after it. The screens themselves replace this holder.
#pragma once

#include <memory>

#include "game/progress/GroupData.h"
#include "game/util/MonoSingleton.h"

class MenuCanvasManager : public MonoSingleton<MenuCanvasManager> {
 public:
  std::shared_ptr<GroupData> curChapter;  // none until a chapter is chosen
};

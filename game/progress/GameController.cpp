#include "game/progress/GameController.h"

#include <string>

#include "game/progress/PlayerPrefs.h"

namespace Norvix::QEL {

void GameController::RequestCheckTypeIphoneX(const std::function<void(bool)>& onComplete) {
  if (onComplete) onComplete(isTypeIphoneX_);
}

void GameController::RequestCheckUnlockMapId(int idMap) {
  const std::string key = "KEY_MAP_" + std::to_string(idMap);
  if (PlayerPrefs::GetInt(key, 0) == 1) return;
  PlayerPrefs::SetInt(key, 1);
  RequestUnlockNextLevel();
}

void GameController::RequestUnlockNextLevel() {
  const int count = PlayerPrefs::GetInt("KEY_LEVEL_UNLOCKED", 0) + 1;
  PlayerPrefs::SetInt("KEY_LEVEL_UNLOCKED", count);
  OnUnlockNextLevel.Raise(count);
}

void GameController::RequestCheckTutorialSetting(const std::function<void()>& callback) {
  if (tutorialSettingStep_ == -999)
    tutorialSettingStep_ = PlayerPrefs::GetInt("LoadSettingTutorial", 0);
  if (tutorialSettingStep_ > 0 && callback) callback();
}

}  // namespace Norvix::QEL

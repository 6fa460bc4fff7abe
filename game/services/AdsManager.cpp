#include "game/services/AdsManager.h"

#include "engine/core/Log.h"

void AdsManager::ShowInterstitial(std::function<void()> callBack) {
  InterstitialCallback = std::move(callBack);
  engine::Log("AdsManager : ShowInterstitial");
  if (IsInterstitialReady()) return;  // the continuation would run when the ad is hidden
  if (InterstitialCallback) {
    auto run = InterstitialCallback;  // the callback may start another request
    run();
  }
}

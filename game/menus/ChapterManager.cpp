#include "game/menus/ChapterManager.h"

#include "engine/core/GameObject.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/menus/MenuProgress.h"
#include "game/play/TopInfo.h"
#include "game/progress/GameConfig.h"
#include "game/progress/GameController.h"
#include "game/progress/PlayerPrefs.h"
#include "game/util/Async.h"

void ChapterManager::Awake() {
  Progress()->RequestCheckTypeIphoneX([this](bool notch) {
    if (!notch || !scrollRect) return;
    scrollRect->SetAnchoredPosition({scrollRect->anchoredPosition().x, kNotchY});
  });
}

void ChapterManager::OnEnable() {
  StartTask(Open());
}

// One frame after the screen comes up, so the scroll view has its size.
engine::Task ChapterManager::Open() {
  co_await engine::NextFrame();
  InitGroup();
  if (TopInfo* bar = TopInfo::Instance()) bar->SetText(kTitle);
  TopInfo::OnBackClick.AddOnce(this, &ChapterManager::OnBack);
  if (dynamicSnapElement)
    dynamicSnapElement->onPageChanged.AddOnce(this, &ChapterManager::OnPageChanged);
  Progress()->RequestCheckSettingTutorial();
}

void ChapterManager::OnDisable() {
  TopInfo::OnBackClick.Remove(this, &ChapterManager::OnBack);
  if (dynamicSnapElement)
    dynamicSnapElement->onPageChanged.Remove(this, &ChapterManager::OnPageChanged);
}

void ChapterManager::InitGroup() {
  const auto& chapters = GameConfig::Instance()->groups;
  if (!initedElement && dynamicSnapElement) {
    initedElement = true;
    dynamicSnapElement->Init(int(chapters.size()));
    views = dynamicSnapElement->Views<ChapterView>();
  }
  for (size_t i = 0; i < views.size(); ++i) {
    ChapterView* view = views[i].get();
    if (!view) continue;
    const bool shown = i < chapters.size();
    view->gameObject()->SetActive(shown);
    if (shown) view->Init(chapters[i]);
  }
  engine::Ref<DynamicSnapElement> pages = dynamicSnapElement;
  auto jump = [pages] {
    if (pages) pages->MoveToPage(PlayerPrefs::GetInt(PlayerPrefs::Keys::chapter_page));
  };
  if (!gc::Async::Call(jump, 0)) jump();
}

void ChapterManager::OnPageChanged(int page) {
  PlayerPrefs::SetInt(PlayerPrefs::Keys::chapter_page, page);
}

void ChapterManager::OnBack() {
  Progress()->RequestCheckTutorialSetting([] {
    if (auto* menu = MenuCanvasManager::Instance()) menu->SetPopupState(PopupState::Exit);
  });
}

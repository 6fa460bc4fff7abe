#include "game/menus/LevelManager.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/content/ResourceHelper.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/menus/MenuProgress.h"
#include "game/play/GameText.h"
#include "game/play/TopInfo.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/GameController.h"
#include "game/progress/PlayerServices.h"
#include "game/util/Async.h"

namespace {
// Runs `action` on a later frame; at once when no frame loop runs here.
void Later(std::function<void()> action) {
  if (!gc::Async::Call(action, 0)) action();
}
}  // namespace

void LevelManager::Awake() {
  Progress()->RequestCheckTypeIphoneX([this](bool notch) {
    if (!notch) return;
    if (scrollRect) scrollRect->SetAnchoredPosition({scrollRect->anchoredPosition().x, 0});
    if (titleObj) titleObj->SetActive(false);
  });
}

void LevelManager::OnEnable() {
  engine::Ref<LevelManager> self(this);
  Later([self] {
    if (self && self->isActiveAndEnabled()) self->Open();
  });
  Progress()->RequestCheckSettingTutorial();
}

void LevelManager::Open() {
  Init();
  if (statistics) statistics->Close();
  if (continueCard) continueCard->Refresh();
  TopInfo::OnBackClick.AddOnce(this, &LevelManager::BackToChapter);
  if (TopInfo* bar = TopInfo::Instance()) bar->SetText(GameText::LEVELS);
  if (dynamicSnapElement)
    dynamicSnapElement->onPageChanged.AddOnce(this, &LevelManager::OnPageChanged);
}

void LevelManager::OnDisable() {
  TopInfo::OnBackClick.Remove(this, &LevelManager::BackToChapter);
  if (dynamicSnapElement)
    dynamicSnapElement->onPageChanged.Remove(this, &LevelManager::OnPageChanged);
}

void LevelManager::Init() {
  const auto chapter = CurrentChapter::Get();
  if (!chapter) return;
  if (txtChapterName) txtChapterName->SetText(chapter->GroupName);
  const std::vector<int>& maps = chapter->lstMaps;

  if (!initedElement && dynamicSnapElement) {
    initedElement = true;
    dynamicSnapElement->Init(int(maps.size()));
    levelViews = dynamicSnapElement->Views<LevelView>();
  }

  const auto record = PlayerServices::Instance()->GetChapter(chapter->Id);
  int last = -1;
  for (size_t i = 0; i < levelViews.size(); ++i) {
    LevelView* view = levelViews[i].get();
    if (!view) continue;
    const bool shown = i < maps.size();
    view->gameObject()->SetActive(shown);
    if (!shown) continue;
    view->Init(0, maps[i]);
    if (record && maps[i] == record->lastMapPlayed) last = int(i);
  }

  engine::Ref<DynamicSnapElement> pages = dynamicSnapElement;
  Later([pages, last] {
    if (pages) pages->MoveToPage(PageOfLevel(last));
  });

  engine::Ref<LevelManager> self(this);
  const int chapterId = chapter->Id;
  ResourceHelper::Instance()->GetChapterMiniMap(
      chapter->GroupName, [self, chapterId](std::shared_ptr<engine::assets::SpriteAtlas> atlas) {
        if (self) self->ShowPictures(chapterId, atlas);
      });
}

void LevelManager::ShowPictures(int chapterId,
                                const std::shared_ptr<engine::assets::SpriteAtlas>& atlas) {
  // The pictures stay as they were when the atlas did not come, or when
  // the player has moved to another chapter meanwhile.
  if (!atlas || atlas->spriteCount() == 0) return;
  const auto chapter = CurrentChapter::Get();
  if (!chapter || chapter->Id != chapterId) return;
  const auto& previews = ResourceHelper::Instance()->previewAssets;
  auto frame = previews ? previews->getLevelBorder(chapterId) : nullptr;
  std::map<const engine::assets::Image*, std::shared_ptr<engine::Texture>> sheets;
  for (size_t i = 0; i < levelViews.size() && i < chapter->lstMaps.size(); ++i) {
    LevelView* view = levelViews[i].get();
    if (!view) continue;
    const engine::assets::AtlasSprite* entry =
        atlas->GetSprite(std::to_string(chapter->lstMaps[i]));
    std::shared_ptr<engine::Sprite> picture;
    if (entry && entry->image) {
      auto& sheet = sheets[entry->image.get()];
      if (!sheet) sheet = engine::Texture::FromPng(entry->image->encoded, entry->image->name);
      if (sheet) {
        const int w = entry->w > 0 ? entry->w : sheet->width();
        const int h = entry->h > 0 ? entry->h : sheet->height();
        picture = engine::Sprite::Create(sheet, {entry->x, entry->y, w, h});
      }
    }
    view->UpdateSprite(frame, picture);
  }
}

void LevelManager::BackToChapter() {
  if (auto* menu = MenuCanvasManager::Instance()) menu->SetViewState(MenuViewState::Chapter);
  Progress()->RequestSetPopupChapter(true);
}

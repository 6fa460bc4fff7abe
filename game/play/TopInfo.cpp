#include "game/play/TopInfo.h"

#include "engine/core/Scene.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/play/UiTweens.h"
#include "game/progress/GameController.h"

namespace {
thread_local engine::Ref<TopInfo> tFirst;
}

TopInfo* TopInfo::Instance() {
  if (!tFirst) return nullptr;
  if (auto* menu = engine::FindObjectOfType<MenuCanvasManager>(true); menu && menu->topInfo)
    return menu->topInfo.get();
  return tFirst.get();
}

void TopInfo::Awake() {
  if (!tFirst) tFirst = this;
}

void TopInfo::OnEnable() {
  MenuCanvasManager::OnKeyBack.AddOnce(this, &TopInfo::OnBack_Click);
}

void TopInfo::OnDisable() {
  MenuCanvasManager::OnKeyBack.Remove(this, &TopInfo::OnBack_Click);
  IsReadyPopup = false;
  wasDisable = true;
}

void TopInfo::OnBack_Click() {
  OnBackClick.Raise();
}

float TopInfo::RestY() const {
  bool notch = false;
  Norvix::QEL::GameController::Instance()->RequestCheckTypeIphoneX([&](bool n) { notch = n; });
  return notch ? kRestYNotch : kRestY;
}

void TopInfo::SlideIn() {
  engine::Ref<TopInfo> self(this);
  play_ui::TweenAnchoredY(rect.get(), RestY(), time).SetId(rect->gameObject()).OnComplete([self] {
    if (self) self->IsReadyPopup = true;
  });
}

void TopInfo::SetText(const std::string& text, bool force) {
  if (!rect) return;
  if (wasDisable) {
    wasDisable = false;
    cacheText = text;
    engine::Tween::Kill(rect->gameObject());
    play_ui::SetAnchoredY(rect.get(), kHiddenY);
    if (txtTitle) txtTitle->SetText(text);
    SlideIn();
    return;
  }
  if (force) {
    if (txtTitle) txtTitle->SetText(text);
    cacheText = text;
    play_ui::SetAnchoredY(rect.get(), kHiddenY);
    SlideIn();
    return;
  }
  if (text == cacheText) return;
  cacheText = text;
  engine::Tween::Kill(rect->gameObject());
  engine::Ref<TopInfo> self(this);
  play_ui::TweenAnchoredY(rect.get(), kHiddenY, time)
      .SetId(rect->gameObject())
      .OnComplete([self, text] {
        if (!self) return;
        if (self->txtTitle) self->txtTitle->SetText(text);
        self->SlideIn();
      });
}

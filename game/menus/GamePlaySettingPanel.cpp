#include "game/menus/GamePlaySettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/menus/MenuProgress.h"
#include "game/play/GameControl.h"
#include "game/progress/GameController.h"
#include "game/progress/PlayerServices.h"
#include "game/util/Async.h"

void GamePlaySettingPanel::IsShow(bool value) {
  isShow = value;
  if (NotifyObj) NotifyObj->SetActive(canShowNotify && !isShow);
  if (NotifyObjSettingBtn) NotifyObjSettingBtn->SetActive(canShowNotify && isShow);
}

void GamePlaySettingPanel::SetClosedAtOnce() {
  if (rectPanel) rectPanel->SetAnchorMin({0, kClosedAnchorY});
  if (SettingButton) SettingButton->transform()->SetLocalRotation(0);
}

// Enabling --------------------------------------------------------------------------

void GamePlaySettingPanel::OnEnable() {
  engine::Tween::Kill(TWEEN_GamePlaySettingPanel);
  SetClosedAtOnce();
  IsShow(false);
  PlayerServices* player = PlayerServices::Instance();
  SetMusic(player->MusicOn());
  SetAudio(player->AudioOn());
  Progress()->OnUnlockDataBg.AddOnce(this, &GamePlaySettingPanel::OnUnlock);
  Progress()->OnUnlockDataIcon.AddOnce(this, &GamePlaySettingPanel::OnUnlock);
  CheckShowNotify();
}

void GamePlaySettingPanel::OnDisable() {
  gc::Async::Kill(GC_AUTO_TURNOFF_SETTING);
  Progress()->OnUnlockDataBg.Remove(this, &GamePlaySettingPanel::OnUnlock);
  Progress()->OnUnlockDataIcon.Remove(this, &GamePlaySettingPanel::OnUnlock);
}

void GamePlaySettingPanel::OnUnlock(int) {
  CheckShowNotify();
}

// New items ------------------------------------------------------------------------------

void GamePlaySettingPanel::CheckShowNotify() {
  Progress()->RequestCheckNewMapAndTitle([this](int amount) {
    if (amount <= 0) {
      canShowNotify = false;
      HideNotifySetting();
    } else {
      canShowNotify = true;
      ShowNotifySetting(amount);
    }
  });
}

void GamePlaySettingPanel::ShowNotifySetting(int amountNew) {
  if (NotifyObj) NotifyObj->SetActive(true);
  if (NotifyObjSettingBtn) NotifyObjSettingBtn->SetActive(true);
  const std::string text = std::to_string(amountNew);
  if (txtAmountNewItem) txtAmountNewItem->SetText(text);
  if (txtAmountNewItem2) txtAmountNewItem2->SetText(text);
  IsShow(isShow);  // one marker at a time: the one for the panel's state
}

void GamePlaySettingPanel::HideNotifySetting() {
  if (NotifyObj) NotifyObj->SetActive(false);
  if (NotifyObjSettingBtn) NotifyObjSettingBtn->SetActive(false);
}

// The gear ------------------------------------------------------------------------------------

void GamePlaySettingPanel::SettingClick() {
  IsShow(!isShow);
  Progress()->RequestUpdateTutorial(
      Norvix::QEL::GameController::TutorialAction::ClickButtonSetting);
  engine::Tween::Kill(TWEEN_GamePlaySettingPanel);
  const float anchorY = isShow ? 0.0f : kClosedAnchorY;
  if (rectPanel) {
    engine::Ref<engine::ui::RectTransform> rect = rectPanel;
    engine::Tween::To([rect] { return rect ? rect->anchorMin() : engine::Vec2{}; },
                      [rect](engine::Vec2 v) {
                        if (rect) rect->SetAnchorMin(v);
                      },
                      engine::Vec2{0, anchorY}, Time)
        .SetTarget(rect->gameObject())
        .SetId(TWEEN_GamePlaySettingPanel);
  }
  if (SettingButton)
    engine::Tween::LocalRotate(SettingButton->transform(), isShow ? 180.0f : 0.0f, Time)
        .SetId(TWEEN_GamePlaySettingPanel);
  if (!isShow) {
    gc::Async::Kill(GC_AUTO_TURNOFF_SETTING);
    return;
  }
  Progress()->RequestCheckTutorialSetting([this] { StartAutoClose(); });
}

void GamePlaySettingPanel::StartAutoClose() {
  engine::Ref<GamePlaySettingPanel> self(this);
  gc::Async::Call(
      [self] {
        if (self) self->AutoTurnOffSetting();
      },
      kAutoCloseDelay, GC_AUTO_TURNOFF_SETTING);
}

void GamePlaySettingPanel::AutoTurnOffSetting() {
  if (isShow) SettingClick();
}

void GamePlaySettingPanel::ResetAuto() {
  gc::Async::Kill(GC_AUTO_TURNOFF_SETTING);
  StartAutoClose();
}

void GamePlaySettingPanel::SettingClickTutorial() {
  Progress()->RequestUpdateTutorial(
      Norvix::QEL::GameController::TutorialAction::ClickButtonSetting);
}

void GamePlaySettingPanel::HideGroupSetting() {
  if (rectPanel) rectPanel->SetAnchorMin({0, kClosedAnchorY});
  if (!gameObject()->activeInHierarchy()) return;
  engine::Ref<GamePlaySettingPanel> self(this);
  auto hide = [self] {
    if (!self) return;
    self->IsShow(false);
    gc::Async::Kill(GC_AUTO_TURNOFF_SETTING);
  };
  if (!gc::Async::Call(hide, kHideDelay)) hide();
}

// Music and sound ---------------------------------------------------------------------------------

void GamePlaySettingPanel::MusicClick() {
  ChangeMusic(!PlayerServices::Instance()->MusicOn());
}

void GamePlaySettingPanel::ChangeMusic(bool value) {
  PlayerServices* player = PlayerServices::Instance();
  const bool old = player->MusicOn();
  player->MusicOn(value);
  SetMusic(value);
  if (old != value) GameControl::Instance()->NotifyMusicSettingChanged();
}

void GamePlaySettingPanel::AudioClick() {
  PlayerServices* player = PlayerServices::Instance();
  player->AudioOn(!player->AudioOn());
  SetAudio(player->AudioOn());
}

void GamePlaySettingPanel::SetMusic(bool enable) {
  if (imgMusic) imgMusic->SetColor(enable ? kOn : kOff);
}

void GamePlaySettingPanel::SetAudio(bool enable) {
  if (imgAudio) imgAudio->SetColor(enable ? kOn : kOff);
}

#include "game/menus/Setting.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/content/ResourceHelper.h"
#include "game/menus/GamePlaySettingPanel.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/menus/MenuProgress.h"
#include "game/menus/ThemeSettingItemView.h"
#include "game/play/GameControl.h"
#include "game/play/GameText.h"
#include "game/play/TopInfo.h"
#include "game/progress/GameController.h"
#include "game/progress/LookChoice.h"
#include "game/progress/PlayerServices.h"
#include "game/services/Analytics.h"
#include "game/util/Async.h"

using Norvix::QEL::GameController;

namespace {

// Unlocked entries first, locked after, each group in catalogue order.
template <class List>
void SortUnlockedFirst(List& list) {
  std::stable_partition(list.begin(), list.end(), [](const auto& e) { return e && e->IsUnlocked; });
}

// What the scale animation scales: the entry, or its first child.
engine::GameObject* ScaledPart(engine::ui::ScrollView* list, int page, bool firstChild) {
  engine::GameObject* entry = list->GetPage(page);
  if (entry && firstChild) entry = entry->childCount() > 0 ? entry->GetChild(0) : nullptr;
  return entry;
}

// Where `id` stands among the entry views of `list`, or -1.
int FindEntry(engine::ui::ScrollView* list, int id) {
  if (!list) return -1;
  for (int i = 0; i < list->pageCount(); ++i)
    if (auto* v = list->GetPage(i)->GetComponent<ThemeSettingItemView>(); v && v->Id == id)
      return i;
  return -1;
}

}  // namespace

// Opening and closing -------------------------------------------------------------------------

void Setting::Start() {
  Progress()->OnUnlockDataBg.AddOnce(this, &Setting::OnUnlockDataBg);
}

void Setting::OnDestroy() {
  Progress()->OnUnlockDataBg.Remove(this, &Setting::OnUnlockDataBg);
}

void Setting::OnEnable() {
  if (auto* b = settingBtn.get()) b->SetActive(false);
  allowSendEvent = false;
  InitThemePreview();
  if (TopInfo* bar = TopInfo::Instance()) bar->SetText(GameText::SettingStateName[0], true);
  GameControl::Instance()->OnBgChanged.AddOnce(this, &Setting::OnBgChanged);
  TopInfo::OnBackClick.AddOnce(this, &Setting::OnBackClick);
  subscribed_ = true;
  isPause = GameControl::Instance()->NotifyPause();

  // The choices in use are brought to the middle once the lists have laid out.
  engine::Ref<Setting> self(this);
  auto reselect = [self] {
    Setting* s = self.get();
    if (!s) return;
    PlayerServices* player = PlayerServices::Instance();
    if (!ContentReady()) player->CurrentTileSetId(ResourceHelper::kFallbackTileSet);
    s->SetTheme(s->getTileSetIndex(player->CurrentTileSetId()), true);
    s->SetBg(s->getBgIndex(player->CurrentBGId()));
    s->setAudioName(std::max(player->CurrentAudioIndex() - 1, 0));
    s->allowSendEvent = true;
  };
  if (!gc::Async::Call(reselect, 0)) reselect();
  UpdateSoundTxt();
}

void Setting::OnDisable() {
  if (subscribed_) {
    GameControl::Instance()->OnBgChanged.Remove(this, &Setting::OnBgChanged);
    TopInfo::OnBackClick.Remove(this, &Setting::OnBackClick);
    subscribed_ = false;
  }
  if (auto* b = settingBtn.get()) b->SetActive(true);
}

// Panels and back ------------------------------------------------------------------------------

void Setting::SetState(int state) {
  state = std::clamp(state, 0, int(GameText::SettingStateName.size()) - 1);
  if (auto* vs = vsSetting.get()) vs->SetState(state);
  if (TopInfo* bar = TopInfo::Instance()) bar->SetText(GameText::SettingStateName[size_t(state)]);
}

void Setting::OnBackClick() {
  if (auto* vs = vsSetting.get(); vs && vs->currentState() > 0) {
    engine::Log("Click back: " + std::to_string(vs->currentState()));
    SetState(0);
    return;
  }
  const bool wasPaused = isPause;
  MenuCanvasManager::Instance()->BackFromSettings();
  if (!wasPaused) GameControl::Instance()->NotifyUnPause();
}

// Choosing ---------------------------------------------------------------------------------------

ThemeSettingItemView* Setting::ItemAt(engine::ui::ScrollView* list, int index) const {
  engine::GameObject* page = list ? list->GetPage(index) : nullptr;
  return page ? page->GetComponent<ThemeSettingItemView>() : nullptr;
}

void Setting::MoveTo(engine::ui::ScrollView* list, int index) {
  moving_ = true;
  list->MoveToPage(index, true);
  moving_ = false;
}

void Setting::Apply(const ThemeSettingItemView& view) {
  if (view.IsBgData)
    Norvix::QEL::ChooseBackground(view.Id);
  else
    Norvix::QEL::ChooseTileSet(view.Id);
}

void Setting::SetTheme(int index, bool force) {
  engine::ui::ScrollView* list = tileSetScroll.get();
  if (!list || (index == list->currentPage() && !force)) return;
  if (!ContentReady()) index = 0;
  MoveTo(list, index);
  ScaleEntries(list, "SetTheme", index, false);
  ThemeSettingItemView* view = ItemAt(list, index);
  if (!view) return;
  if (allowSendEvent)
    Analytics::SendEvent("tileset_choice", {"tileset_name", std::to_string(view->Id)});
  Apply(*view);
}

void Setting::SetBg(int index) {
  engine::ui::ScrollView* list = bgScroll.get();
  if (!list || index == list->currentPage()) return;
  ThemeSettingItemView* view = ItemAt(list, index);
  MoveTo(list, index);
  ScaleEntries(list, "SetBg", index, true);
  Analytics::SendEvent("bg_choice", {"bg_name", std::to_string(index)});
  if (view) Apply(*view);
}

void Setting::OnThemeChange() {
  OnListRest(tileSetScroll.get(), "SetTheme", false);
}

void Setting::OnBgChange() {
  OnListRest(bgScroll.get(), "SetBg", true);
}

// A swipe came to rest: a locked entry stays in the middle unapplied, so
// the game keeps the last unlocked choice.
void Setting::OnListRest(engine::ui::ScrollView* list, const char* tweenId, bool isBg) {
  if (!list || moving_) return;
  const int page = list->currentPage();
  ScaleEntries(list, tweenId, page, isBg);
  if (ThemeSettingItemView* view = ItemAt(list, page))
    Apply(*view);
  else if (isBg)
    Norvix::QEL::ChooseBackground(page);
  else
    Norvix::QEL::ChooseTileSet(page);
}

int Setting::getTileSetIndex(int id) {
  return std::max(FindEntry(tileSetScroll.get(), id), 0);
}

int Setting::getBgIndex(int id) {
  return std::max(FindEntry(bgScroll.get(), id), 0);
}

void Setting::ScaleEntries(engine::ui::ScrollView* list, const char* id, int chosen,
                           bool firstChild) {
  engine::Tween::Kill(id);
  engine::Ref<engine::ui::ScrollView> ref(list);
  engine::Tween::Value(0, 1, kScaleTime, [ref, chosen, firstChild](float x) {
    engine::ui::ScrollView* l = ref.get();
    if (!l) return;
    for (int i = 0; i < l->pageCount(); ++i) {
      engine::GameObject* entry = ScaledPart(l, i, firstChild);
      if (!entry) continue;
      engine::Transform* t = entry->transform();
      float s;
      if (i == chosen)
        s = kSmallScale + (1 - kSmallScale) * x;
      else if (t->localScale().x >= 0.81f)
        s = 1 + (kSmallScale - 1) * x;
      else
        continue;
      t->SetLocalScale({s, s, 1});
    }
  }).SetId(id);
}

void Setting::RestScales(engine::ui::ScrollView* list, bool firstChild) {
  if (!list) return;
  for (int i = 0; i < list->pageCount(); ++i) {
    engine::GameObject* entry = ScaledPart(list, i, firstChild);
    const float s = i == list->currentPage() ? 1 : kSmallScale;
    if (entry) entry->transform()->SetLocalScale({s, s, 1});
  }
}

// Music and sound ------------------------------------------------------------------------------

void Setting::ChangeMusic(int step) {
  PlayerServices* player = PlayerServices::Instance();
  const int n = int(AudioManager::audiosName().size()) + 1;  // choice 0: no music
  const int c = ((player->CurrentAudioIndex() + step) % n + n) % n;
  if ((c != 0) != player->MusicOn()) SwitchMusic(c != 0);
  player->CurrentAudioIndex(c);
  setAudioName(c - 1);
}

void Setting::setAudioName(int index) {
  const auto& names = AudioManager::audiosName();
  const bool shown =
      PlayerServices::Instance()->MusicOn() && index >= 0 && index < int(names.size());
  if (auto* t = txtMusicName.get()) t->SetText(shown ? names[size_t(index)] : "None");
}

void Setting::ChangeSound() {
  ToggleSound();
  UpdateSoundTxt();
}

void Setting::UpdateSoundTxt() {
  if (auto* t = txtSoundName.get())
    t->SetText(PlayerServices::Instance()->AudioOn() ? "Sound On" : "Sound Off");
}

void Setting::SwitchMusic(bool on) {
  if (GamePlaySettingPanel* panel = gamePlaySettingPanel.get()) {
    panel->ChangeMusic(on);
    return;
  }
  PlayerServices* player = PlayerServices::Instance();
  const bool was = player->MusicOn();
  player->MusicOn(on);
  if (was != on) GameControl::Instance()->NotifyMusicSettingChanged();
}

void Setting::ToggleSound() {
  if (GamePlaySettingPanel* panel = gamePlaySettingPanel.get()) {
    panel->AudioClick();
    return;
  }
  PlayerServices* player = PlayerServices::Instance();
  player->AudioOn(!player->AudioOn());
}

// The lists
// -----------------------------------------------------------------------------------------

bool Setting::ContentReady() {
  bool ready = false;
  Progress()->RequestCheckAssetBundleDownloadSuccess([&](bool r) { ready = r; });
  return ready;
}

int Setting::RatingRewardId() {
  ResourceHelper* content = ResourceHelper::Instance();
  const auto& catalogue = content->themeAsset ? content->themeAsset : content->previewThemeSetting;
  return catalogue ? catalogue->rewardIdBgRating : 0;
}

void Setting::InitThemePreview() {
  if (!inited) {
    LoadDataBg();
    LoadDataIcon();
    inited = true;
    RestScales(tileSetScroll.get(), false);
    RestScales(bgScroll.get(), true);
    return;
  }
  // By the entry views' own order: the rating reward may have joined the
  // background list away from its place in the model's list.
  int bgUsing = 0, titleUsing = 0;
  Progress()->RequestCheckBgUsing([&](int id) { bgUsing = id; });
  Progress()->RequestCheckTitleUsing([&](int id) { titleUsing = id; });
  if (int i = FindEntry(bgScroll.get(), bgUsing); i >= 0) SetBg(i);
  if (int i = FindEntry(tileSetScroll.get(), titleUsing); i >= 0) SetTheme(i, false);
}

ThemeSettingItemView* Setting::MakeView(bool isBg, const ThemePreviewItem& item, int id, bool isNew,
                                        bool isUnlocked, int at) {
  engine::ui::ScrollView* list = isBg ? bgScroll.get() : tileSetScroll.get();
  const engine::Template& make = isBg ? backgroundView : tilesetView;
  engine::GameObject* go = list ? engine::Instantiate(make, list->content()) : nullptr;
  ThemeSettingItemView* view = go ? go->GetComponent<ThemeSettingItemView>() : nullptr;
  if (!view) {
    engine::LogError("Setting: the entry template has no ThemeSettingItemView");
    if (go) engine::Destroy(go);
    return nullptr;
  }
  go->SetActive(true);
  if (auto* img = view->imgBg.get()) img->SetSprite(item.previewSprite);
  view->IsBgData = isBg;
  view->Id = id;
  view->IsNew(isNew);
  view->IsUnlocked(isUnlocked);
  // A tap picks the entry wherever it stands then (the rating reward may
  // have moved it on by one).
  engine::Ref<Setting> self(this);
  engine::Ref<engine::GameObject> entry(go);
  if (auto* b = view->btn.get())
    b->onClick.Add([self, entry, isBg] {
      Setting* s = self.get();
      engine::GameObject* e = entry.get();
      if (!s || !e) return;
      if (isBg)
        s->SetBg(e->GetSiblingIndex());
      else
        s->SetTheme(e->GetSiblingIndex(), false);
    });
  if (at < 0)
    list->AddPage(go);
  else
    list->InsertPage(go, at);
  return view;
}

void Setting::LoadDataBg() {
  Norvix::QEL::GameModel::ListDataBg* list = nullptr;
  Progress()->RequestGetDataBg([&](Norvix::QEL::GameModel::ListDataBg& l) {
    SortUnlockedFirst(l);
    list = &l;
  });
  if (!list) return;
  const bool ready = ContentReady();
  const int rating = RatingRewardId();
  int bgUsing = 0;
  Progress()->RequestCheckBgUsing([&](int id) { bgUsing = id; });
  for (size_t i = 0; i < list->size(); ++i) {
    if (!ready && i > 0) break;
    const auto& entry = (*list)[i];
    if (!entry || (entry->IdBg == rating && !entry->IsUnlocked)) continue;
    ThemeSettingItemView* view =
        MakeView(true, entry->ItemData, entry->IdBg, entry->IsNew, entry->IsUnlocked);
    if (!view) continue;
    if (entry->IdBg != rating)
      Progress()->RequestGetLevelLeftDataBg(entry->IdBg,
                                            [view](int n) { view->ShowLevelsLeft(n); });
    if (entry->IdBg == bgUsing) SetBg(int(i));
  }
}

void Setting::LoadDataIcon() {
  Norvix::QEL::GameModel::ListDataIcon* list = nullptr;
  Progress()->RequestGetDataIcon([&](Norvix::QEL::GameModel::ListDataIcon& l) {
    SortUnlockedFirst(l);
    list = &l;
  });
  if (!list) return;
  const bool ready = ContentReady();
  int titleUsing = 0;
  Progress()->RequestCheckTitleUsing([&](int id) { titleUsing = id; });
  int position = 0;
  for (const auto& entry : *list) {
    // Without the content packs only the built-in tile set can be drawn.
    if (!entry || (!ready && entry->IdIcon != ResourceHelper::kFallbackTileSet)) continue;
    ThemeSettingItemView* view =
        MakeView(false, entry->ItemData, entry->IdIcon, entry->IsNew, entry->IsUnlocked);
    if (!view) continue;
    Progress()->RequestGetLevelLeftDataIcon(entry->IdIcon,
                                            [view](int n) { view->ShowLevelsLeft(n); });
    if (entry->IdIcon == titleUsing) SetTheme(position, false);
    ++position;
    if (!ready) break;
  }
}

// The rating reward joins the list at the seventh place once granted.
void Setting::OnUnlockDataBg(int idItem) {
  if (!inited || idItem != RatingRewardId() || !bgScroll) return;
  std::shared_ptr<Norvix::QEL::DataBg> entry;
  Progress()->RequestGetDataBg([&](Norvix::QEL::GameModel::ListDataBg& l) {
    if (!l.empty()) entry = l.back();
  });
  if (!entry || FindEntry(bgScroll.get(), entry->IdBg) >= 0) return;
  ThemeSettingItemView* view = MakeView(true, entry->ItemData, entry->IdBg, entry->IsNew,
                                        entry->IsUnlocked, kRatingRewardPlace);
  if (!view) return;
  engine::GameObject* go = view->gameObject();
  if (go->childCount() > 0 && go->GetSiblingIndex() != bgScroll->currentPage())
    go->GetChild(0)->transform()->SetLocalScale({kSmallScale, kSmallScale, 1});
  int bgUsing = 0;
  Progress()->RequestCheckBgUsing([&](int id) { bgUsing = id; });
  if (entry->IdBg == bgUsing) SetBg(go->GetSiblingIndex());
}

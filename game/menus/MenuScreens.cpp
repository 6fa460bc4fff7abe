#include "game/menus/MenuScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Templates.h"
#include "engine/ui/ScrollView.h"
#include "game/content/ResourceHelper.h"
#include "game/menus/ButtonClickSupport.h"
#include "game/menus/ChapterManager.h"
#include "game/menus/Credits.h"
#include "game/menus/ExitPopup.h"
#include "game/menus/FadeUI.h"
#include "game/menus/GamePlaySettingPanel.h"
#include "game/menus/LevelManager.h"
#include "game/menus/MenuArt.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/menus/MessageBoxPopup.h"
#include "game/menus/PopupManager.h"
#include "game/menus/SettingScreens.h"
#include "game/menus/TutorialSettingManager.h"
#include "game/menus/UIClickEvent.h"
#include "game/play/GameControl.h"
#include "game/play/GameText.h"
#include "game/play/TopInfo.h"
#include "game/play/UiKit.h"
#include "game/progress/PlayerServices.h"

namespace menu_ui {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::ui::TextAlign;
using engine::ui::VisualProperty;
using engine::ui::VisualStateSwitcher;
using play_ui::Label;
using play_ui::LabelAt;
using play_ui::Node;
using play_ui::Panel;
namespace palette = play_ui::palette;

using play_ui::kBottom, play_ui::kCentre, play_ui::kTop;
// The lists end above the banner ad shown under them (168 units tall).
constexpr float kBannerSpace = 190;
constexpr Color kPanelDark{0.07f, 0.19f, 0.17f, 1};
constexpr Color kGold{0.98f, 0.76f, 0.22f, 1};
constexpr Color kShadow{0, 0, 0, 0.28f};

// Fills the parent less the given margins (reference units).
GameObject* Inset(GameObject* parent, const std::string& name, float left, float top, float right,
                  float bottom) {
  auto* go = GameObject::Create(name, parent);
  auto* rt = engine::ui::RectOf(go);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({-(left + right), -(top + bottom)});
  rt->SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
  return go;
}

// A card with a soft shadow below it.
engine::ui::Image* Card(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                        Vec2 size, Color color, int radius) {
  Panel(parent, name + " Shadow", anchor, {position.x, position.y - 8}, size, kShadow, radius);
  return Panel(parent, name, anchor, position, size, color, radius);
}

// A picture that lets taps through to what it lies on.
engine::ui::Image* Picture(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                           Vec2 size, std::shared_ptr<engine::Sprite> sprite,
                           Color color = Color::White(), Vec2 pivot = {0.5f, 0.5f}) {
  auto* img = Node(parent, name, anchor, position, size, pivot)->AddComponent<engine::ui::Image>();
  img->SetSprite(std::move(sprite));
  img->SetColor(color);
  img->SetRaycastTarget(false);
  return img;
}

// A round button showing a white icon.
engine::ui::Button* IconButton(GameObject* parent, const std::string& name, Vec2 anchor,
                               Vec2 position, float size, Color color,
                               std::shared_ptr<engine::Sprite> icon, Color iconColor,
                               std::function<void()> onClick) {
  auto* img = Node(parent, name, anchor, position, {size, size})->AddComponent<engine::ui::Image>();
  img->SetSprite(menu_art::Circle(int(size)));
  img->SetColor(color);
  Picture(img->gameObject(), "Icon", kCentre, {0, 0}, {size * 0.6f, size * 0.6f}, std::move(icon),
          iconColor);
  auto* button = img->gameObject()->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(img);
  if (onClick) button->onClick.Add(std::move(onClick));
  ButtonClickSupport::AddTo(button);
  return button;
}

// A red count badge (the new-item markers).
engine::ui::Text* CountBadge(GameObject* parent, const std::string& name, Vec2 position,
                             GameObject*& badge) {
  auto* dot =
      Picture(parent, name, {1, 1}, position, {58, 58}, menu_art::Circle(58), palette::Crimson);
  badge = dot->gameObject();
  badge->SetActive(false);
  return Label(badge, "0", 34, Color::White(), true);
}

// A three-star row; lit stars count up from the left.
std::vector<engine::ui::Image*> Stars(GameObject* parent, float size, float gap) {
  std::vector<engine::ui::Image*> stars;
  for (int i = 0; i < 3; ++i) {
    auto* star =
        Picture(parent, "Star" + std::to_string(i + 1), kCentre, {(i - 1) * (size + gap), 0},
                {size, size}, play_ui::StarSprite(int(size)), palette::StarOff);
    stars.push_back(star);
  }
  return stars;
}

// A gentle colour per chapter for its card when its picture is missing.
Color ChapterHue(int id) {
  static constexpr Color kHues[] = {{0.15f, 0.55f, 0.45f, 1}, {0.85f, 0.52f, 0.18f, 1},
                                    {0.62f, 0.33f, 0.20f, 1}, {0.28f, 0.45f, 0.72f, 1},
                                    {0.78f, 0.38f, 0.52f, 1}, {0.74f, 0.60f, 0.30f, 1},
                                    {0.20f, 0.45f, 0.30f, 1}, {0.70f, 0.25f, 0.22f, 1},
                                    {0.38f, 0.34f, 0.62f, 1}, {0.18f, 0.50f, 0.62f, 1}};
  return kHues[size_t(std::max(id - 1, 0)) % std::size(kHues)];
}

// Chapter list ----------------------------------------------------------------------------

// Chapter pictures are 900 x 360 with their focus right of the middle: the
// card is the picture, its words sit on the left.
constexpr Vec2 kChapterCard{900, 360};

// One chapter card: its picture (a plate in the chapter's colour until the
// picture comes), name, star count and bar on the left, a completion badge
// or an arrow on the right.
ChapterView* BuildChapterCard(GameObject* page, int slot, int perPage) {
  const float mid = 1 - (slot + 0.5f) / float(perPage);
  GameObject* root =
      Node(page, "Chapter" + std::to_string(slot + 1), {0.5f, mid}, {0, 0}, kChapterCard);
  auto* view = root->AddComponent<ChapterView>();
  Ref<ChapterView> v(view);
  root->AddComponent<UIClickEvent>()->onClickEvent = [v] {
    if (v) v->OnClick();
  };
  auto* plate = Card(root, "Plate", kCentre, {0, 0}, kChapterCard, ChapterHue(slot + 1), 44);
  view->imgChapter =
      Node(root, "Picture", kCentre, {0, 0}, kChapterCard)->AddComponent<engine::ui::Image>();
  view->imgChapter->SetRaycastTarget(false);
  view->imgChapter->SetEnabled(false);

  // The words, on a veil that keeps them readable over any picture.
  auto* veil = Panel(root, "Veil", {0, 0.5f}, {28 + 230, 0}, {460, 300},
                     Color{0.02f, 0.07f, 0.07f, 0.55f}, 36);
  veil->SetRaycastTarget(false);
  GameObject* w = veil->gameObject();
  auto* caption = LabelAt(w, "Caption", {0, 1}, {24 + 206, -46}, {412, 44}, "CHAPTER", 34, kGold,
                          true, TextAlign::Left);
  view->groupName = LabelAt(w, "Name", {0, 1}, {24 + 206, -108}, {412, 80}, "", 70, Color::White(),
                            true, TextAlign::Left);
  Picture(w, "Star", {0, 0}, {24 + 26, 110}, {54, 54}, play_ui::StarSprite(54), palette::StarOn);
  view->txtProgress = LabelAt(w, "Stars", {0, 0}, {24 + 66 + 150, 110}, {300, 54}, "0/0", 44,
                              Color::White(), true, TextAlign::Left);
  auto* track = Panel(w, "Track", {0, 0}, {24 + 206, 46}, {412, 34}, kGold, 17);
  track->SetRaycastTarget(false);
  view->progress =
      Panel(track->gameObject(), "Missing", kCentre, {0, 0}, {412, 34}, Color{1, 1, 1, 0.28f}, 17);
  view->progress->SetType(engine::ui::Image::Type::Filled);
  view->progress->SetFillOrigin(1);  // what is still to earn, from the right
  view->progress->SetRaycastTarget(false);

  // Complete: a jade badge with a tick; otherwise a round arrow to open it.
  auto* badge = Picture(root, "Complete", {1, 0}, {-84, 84}, {112, 112}, menu_art::Circle(112),
                        palette::Jade);
  Picture(badge->gameObject(), "Tick", kCentre, {0, 0}, {64, 64}, menu_art::Check(64));
  auto* open =
      Picture(root, "Open", {1, 0}, {-84, 84}, {104, 104}, menu_art::Circle(104), palette::Amber);
  Picture(open->gameObject(), "Arrow", kCentre, {6, 0}, {56, 56}, play_ui::PlaySprite(56));
  view->vsComplete = root->AddComponent<VisualStateSwitcher>();
  view->vsComplete->AddState("0")
      .Set(badge->gameObject(), VisualProperty::Active, false)
      .Set(open->gameObject(), VisualProperty::Active, true);
  view->vsComplete->AddState("1")
      .Set(badge->gameObject(), VisualProperty::Active, true)
      .Set(open->gameObject(), VisualProperty::Active, false);
  view->vsComplete->SetState(0, true);

  // The plate and the caption follow the chapter shown.
  Ref<engine::ui::Image> p(plate);
  Ref<engine::ui::Text> c(caption);
  view->onInit = [p, c](const GroupData& chapter) {
    if (p) p->SetColor(ChapterHue(chapter.Id));
    if (c) c->SetText("CHAPTER " + std::to_string(chapter.Id));
  };
  return view;
}

GameObject* ChapterPage() {
  auto* page = GameObject::Create("ChapterPage");
  engine::ui::RectOf(page)->Stretch();
  for (int i = 0; i < 4; ++i) BuildChapterCard(page, i, 4);
  return page;
}

// Level list ---------------------------------------------------------------------------------

constexpr Vec2 kLevelCard{316, 430};

LevelView* BuildLevelCard(GameObject* page, int slot) {
  const int column = slot % 3, row = slot / 3;
  auto* root = Node(page, "Level" + std::to_string(slot + 1),
                    {(column + 0.5f) / 3.0f, 1 - (row + 0.5f) / 3.0f}, {0, 0}, kLevelCard);
  auto* view = root->AddComponent<LevelView>();
  Ref<LevelView> v(view);
  root->AddComponent<UIClickEvent>()->onClickEvent = [v] {
    if (v) v->OnClick();
  };
  Card(root, "Card", kCentre, {0, 0}, kLevelCard, palette::Card, 40);

  // The picture in the chapter's frame (a plain frame until the chapter's
  // own arrives: 160 px with a clear 128 px middle, drawn at 1.7 units a
  // pixel), on a dark well that shows through the frame's middle.
  Panel(root, "Well", kTop, {0, -150}, {230, 230}, Color{0.14f, 0.34f, 0.30f, 1}, 20)
      ->SetRaycastTarget(false);
  view->border = Panel(root, "Border", kTop, {0, -150}, {272, 272}, kPanelDark, 34);
  view->border->SetRaycastTarget(false);
  view->preView = Node(view->border->gameObject(), "Preview", kCentre, {0, 0}, {216, 216})
                      ->AddComponent<engine::ui::Image>();
  view->preView->SetPreserveAspect(true);
  view->preView->SetRaycastTarget(false);
  view->preView->SetEnabled(false);

  auto* badge =
      Picture(root, "Badge", {0, 1}, {46, -44}, {92, 92}, menu_art::Circle(92), palette::Amber);
  view->txtNumber = Label(badge->gameObject(), "", 44, Color::White(), true);

  // Result: stars and best time once finished, "PLAY" before.
  auto* starsNode = Node(root, "Stars", kBottom, {0, 100}, {240, 64});
  const std::vector<engine::ui::Image*> stars = Stars(starsNode, 62, 12);
  view->txtTime = LabelAt(root, "Time", kBottom, {0, 42}, {300, 44}, "", 33, palette::Ink, true,
                          TextAlign::Center);
  auto* fresh = LabelAt(root, "Play", kBottom, {0, 70}, {300, 64}, "PLAY", 50, palette::Jade, true,
                        TextAlign::Center);
  view->vs = root->AddComponent<VisualStateSwitcher>();
  for (int s = 0; s <= 4; ++s) {
    auto& state = view->vs->AddState(std::to_string(s));
    state.Set(starsNode, VisualProperty::Active, s > 0)
        .Set(view->txtTime->gameObject(), VisualProperty::Active, s > 0)
        .Set(fresh->gameObject(), VisualProperty::Active, s == 0);
    for (int i = 0; i < 3; ++i)
      state.Set(stars[size_t(i)]->gameObject(), VisualProperty::GraphicColor,
                i < s - 1 ? palette::StarOn : palette::StarOff);
  }
  view->vs->SetState(0, true);
  return view;
}

GameObject* LevelPage() {
  auto* page = GameObject::Create("LevelPage");
  engine::ui::RectOf(page)->Stretch();
  for (int i = 0; i < LevelManager::kLevelsPerPage; ++i) BuildLevelCard(page, i);
  return page;
}

// A vertical paged list filling `root` below `top`, pages from `page`.
DynamicSnapElement* PagedList(GameObject* root, float top, float bottom, int perPage,
                              int topPageNumber, engine::Template page,
                              Ref<engine::ui::RectTransform>& scrollRect) {
  auto* area = Inset(root, "Scroll", 0, top, 0, bottom);
  scrollRect = engine::ui::RectOf(area);
  auto* scroll = area->AddComponent<engine::ui::ScrollView>();
  scroll->SetHorizontal(false);
  auto* pages = root->AddComponent<DynamicSnapElement>();
  pages->scroll = scroll;
  pages->groups = scroll->content();
  pages->itemCountPerScreen = perPage;
  pages->pageTemplate = std::move(page);
  pages->topPageNumber = topPageNumber;
  return pages;
}

// Page dots at the right edge: which page of how many is shown.
class PageDots : public engine::Component {
 public:
  Ref<DynamicSnapElement> pages;
  Ref<engine::ui::ScrollView> scroll;

 protected:
  void LateUpdate() override {
    if (!scroll) return;
    const int count = scroll->pageCount(), current = scroll->currentPage();
    if (count == shownCount_ && current == shownPage_) return;
    shownCount_ = count, shownPage_ = current;
    while (gameObject()->childCount() > 0) {
      engine::GameObject* dot = gameObject()->GetChild(0);
      dot->SetParent(nullptr, false);
      engine::Destroy(dot);
    }
    if (count < 2) return;
    for (int i = 0; i < count; ++i) {
      const bool on = i == current;
      const float size = on ? 26.0f : 18.0f;
      Picture(gameObject(), "Dot", kCentre, {0, (count - 1) * 24.0f - i * 48.0f}, {size, size},
              menu_art::Circle(26), on ? Color::White() : Color{1, 1, 1, 0.45f});
    }
  }

 private:
  int shownCount_ = -1, shownPage_ = -1;
};

void AddPageDots(GameObject* root, DynamicSnapElement* pages, float y) {
  auto* dots = Node(root, "PageDots", {1, 0.5f}, {-18, y}, {30, 400})->AddComponent<PageDots>();
  dots->pages = pages;
  dots->scroll = pages->scroll;
}

// The title's tiles take the faces of the tile set in use once it is
// delivered; drawn stand-ins show until then.
class TitleTiles : public engine::Component {
 public:
  struct Tile {
    Ref<engine::ui::Image> body, face;
    Ref<GameObject> standIn;
    int faceIndex;
  };
  std::vector<Tile> tiles;

 protected:
  void Start() override {
    Ref<TitleTiles> self(this);
    ResourceHelper::Instance()->LoadTileSet(PlayerServices::Instance()->CurrentTileSetId(),
                                            [self](std::shared_ptr<TileSet> set) {
                                              if (self && set) self->Show(*set);
                                            });
  }

 private:
  void Show(const TileSet& set) {
    for (Tile& t : tiles) {
      auto face = set.Face(t.faceIndex);
      if (!t.body || !t.face || !set.Base || !face) continue;
      t.body->SetSprite(set.Base);
      t.face->SetSprite(face);
      t.body->SetEnabled(true);
      t.face->SetEnabled(true);
      if (t.standIn) t.standIn->SetActive(false);
    }
  }
};

// The title screen has no title bar: the device back key there asks
// whether to quit, as it does on the chapter list.
class TitleBack : public engine::Component {
 protected:
  void OnEnable() override { MenuCanvasManager::OnKeyBack.AddOnce(this, &TitleBack::OnKeyBack); }
  void OnDisable() override { MenuCanvasManager::OnKeyBack.Remove(this, &TitleBack::OnKeyBack); }
  void OnKeyBack() {
    if (auto* menu = MenuCanvasManager::Instance()) menu->SetPopupState(PopupState::Exit);
  }
};

// A popup's dimmed backdrop and its card; the card's object is answered.
GameObject* PopupCard(GameObject* parent, const std::string& name, Vec2 size) {
  auto* root = play_ui::FillNode(parent, name);
  root->AddComponent<engine::ui::Image>()->SetColor(palette::Dim);  // keeps taps off the screen
  return Card(root, "Card", kCentre, {0, 0}, size, palette::Card, 56)->gameObject();
}

}  // namespace

// Title screen ---------------------------------------------------------------------------------

GameObject* BuildTitleScreen(GameObject* parent, MenuCanvasManager* menu) {
  auto* root = play_ui::FillNode(parent, "TitleScreen");
  root->AddComponent<engine::ui::FadingGroup>();
  root->AddComponent<TitleBack>();

  // The logo: three tiles over the name (a dragon in the middle, raised).
  auto* logo = Node(root, "Logo", kTop, {0, -560}, {900, 700});
  auto* tileArt = logo->AddComponent<TitleTiles>();
  struct TileLook {
    float x, y;
    Color mark;
    int face;
  };
  const TileLook looks[] = {{-205, 120, palette::Jade, 32},
                            {205, 120, Color{0.20f, 0.42f, 0.70f, 1}, 34},
                            {0, 175, palette::Crimson, 31}};
  for (const TileLook& t : looks) {
    // Tile pictures are 128 x 160 with a 118 x 150 top: 1.8 units a pixel here.
    auto* tile = Node(logo, "Tile", kCentre, {t.x + 9, t.y - 9}, {230, 288});
    auto* standIn = play_ui::FillNode(tile, "StandIn");
    Panel(standIn, "Side", kCentre, {9, -9}, {212, 270}, Color{0.10f, 0.42f, 0.34f, 1}, 30)
        ->SetRaycastTarget(false);
    auto* top = Panel(standIn, "Top", kCentre, {-9, 9}, {212, 270}, palette::Card, 30);
    top->SetRaycastTarget(false);
    Picture(top->gameObject(), "Mark", kCentre, {0, 0}, {120, 120}, menu_art::Circle(120), t.mark);
    TitleTiles::Tile entry;
    for (const char* part : {"Body", "Face"}) {
      auto* img = play_ui::FillNode(tile, part)->AddComponent<engine::ui::Image>();
      img->SetRaycastTarget(false);
      img->SetEnabled(false);
      (entry.body ? entry.face : entry.body) = img;
    }
    entry.standIn = standIn;
    entry.faceIndex = t.face;
    tileArt->tiles.push_back(entry);
  }
  LabelAt(logo, "NameShadow", kCentre, {6, -126}, {1000, 170}, "MAHJONG", 168, kShadow, true,
          TextAlign::Center);
  LabelAt(logo, "Name", kCentre, {0, -118}, {1000, 170}, "MAHJONG", 168, kGold, true,
          TextAlign::Center);
  LabelAt(logo, "Solitaire", kCentre, {0, -250}, {1000, 80}, "S O L I T A I R E", 58,
          Color::White(), true, TextAlign::Center);

  // The play button comes up from below once the screen has settled.
  auto* playRoot = play_ui::FillNode(root, "PlayButton");
  auto* play = play_ui::TextButton(
      playRoot, "Play", kBottom, {0, -320}, {620, 190}, palette::Amber,
      [] {
        if (auto* m = MenuCanvasManager::Instance()) m->OnClickPlay();
      },
      84);
  engine::ui::RectOf(play->gameObject())->SetPivot({0.5f, 0});
  play->gameObject()->SetActive(false);
  menu->btnPlay = engine::ui::RectOf(play->gameObject());
  menu->objBtnPlay = playRoot;

  auto* version = root->AddComponent<Credits>();
  version->txtVersion = LabelAt(root, "Version", kBottom, {0, 60}, {600, 40}, "", 30,
                                Color{1, 1, 1, 0.7f}, false, TextAlign::Center);
  return root;
}

// Title bar -------------------------------------------------------------------------------------

TopInfo* BuildTitleBar(GameObject* parent) {
  auto* bar = Node(parent, "TitleBar", kTop, {0, TopInfo::kRestY}, {1080, 170}, {0.5f, 1});
  bar->AddComponent<engine::ui::FadingGroup>();
  auto* top = bar->AddComponent<TopInfo>();
  top->rect = engine::ui::RectOf(bar);
  Panel(bar, "Plate", kCentre, {0, 0}, {1080, 170}, palette::Bar);
  Panel(bar, "Edge", kBottom, {0, 3}, {1080, 6}, kGold)->SetRaycastTarget(false);
  Ref<TopInfo> t(top);
  auto* back = IconButton(bar, "Back", {0, 0.5f}, {84, 0}, 112, Color{1, 1, 1, 0.16f},
                          menu_art::BackArrow(96), Color::White(), [t] {
                            if (t) t->OnBack_Click();
                          });
  top->backButton = back->gameObject();
  top->txtTitle = LabelAt(bar, "Title", kCentre, {0, 0}, {640, 100}, "", 66, Color::White(), true,
                          TextAlign::Center);
  return top;
}

// Chapter and level lists -----------------------------------------------------------------------

ChapterManager* BuildChapterList(GameObject* parent) {
  auto* root = play_ui::FillNode(parent, "ChapterList");
  root->AddComponent<engine::ui::FadingGroup>();
  auto* list = root->AddComponent<ChapterManager>();
  list->dynamicSnapElement =
      PagedList(root, 190, kBannerSpace, 4, 2, ChapterPage, list->scrollRect);
  AddPageDots(root, list->dynamicSnapElement.get(), -80);
  return list;
}

LevelManager* BuildLevelList(GameObject* parent) {
  auto* root = play_ui::FillNode(parent, "LevelList");
  root->AddComponent<engine::ui::FadingGroup>();
  auto* list = root->AddComponent<LevelManager>();

  auto* title = Node(root, "ChapterTitle", kTop, {0, -262}, {1000, 130});
  list->titleObj = title;
  auto* ribbon = Card(title, "Ribbon", kCentre, {-70, 0}, {640, 120}, kPanelDark, 60);
  ribbon->SetRaycastTarget(false);
  list->txtChapterName = LabelAt(ribbon->gameObject(), "Name", kCentre, {0, 0}, {600, 100}, "", 68,
                                 kGold, true, TextAlign::Center);

  list->dynamicSnapElement = PagedList(root, 340, kBannerSpace, LevelManager::kLevelsPerPage,
                                       LevelManager::kTopPage, LevelPage, list->scrollRect);
  AddPageDots(root, list->dynamicSnapElement.get(), -150);

  // Over the list: the statistics (opened by the chart beside the chapter's
  // name) and the offer to continue the level kept from the last run.
  list->statistics = StatisticsPanel::Build(root);
  Ref<StatisticsPanel> stats = list->statistics;
  IconButton(title, "Statistics", kCentre, {370, 0}, 116, palette::Jade, menu_art::BarChart(116),
             Color::White(), [stats] {
               if (stats) stats->Open();
             });
  list->continueCard = ContinueCard::Build(root);
  return list;
}

GameObject* BuildSettingsScreen(GameObject* parent) {
  auto* root = play_ui::FillNode(parent, "Setting");
  root->AddComponent<engine::ui::FadingGroup>();
  settings_ui::BuildSettingScreen(root);
  return root;
}

// Gear panel -----------------------------------------------------------------------------------

GamePlaySettingPanel* BuildGearPanel(GameObject* parent) {
  // Closed, the fold's 29 % shows the gear alone.
  constexpr float kWidth = 140, kHeight = 535;
  auto* root = Node(parent, "GearPanel", {1, 1}, kGearOnMenus, {kWidth, kHeight}, {1, 1});
  root->AddComponent<engine::ui::FadingGroup>();
  auto* panel = root->AddComponent<GamePlaySettingPanel>();
  Ref<GamePlaySettingPanel> p(panel);

  // The panel grows downwards from the gear; what is below its rectangle
  // is clipped away. A round cap at each end of a plain middle keeps it a
  // pill at any height.
  auto* fold = GameObject::Create("Fold", root);
  auto* rect = engine::ui::RectOf(fold);
  rect->SetAnchors({0, GamePlaySettingPanel::kClosedAnchorY}, {1, 1});
  rect->SetSizeDelta({0, 0});
  fold->AddComponent<engine::ui::RectMask>();
  panel->rectPanel = rect;
  auto* body = Inset(fold, "Body", 0, kWidth / 2, 0, kWidth / 2)->AddComponent<engine::ui::Image>();
  body->SetColor(kPanelDark);
  body->SetRaycastTarget(false);
  for (Vec2 end : {kTop, kBottom}) {
    Picture(fold, "Cap", end, {0, 0}, {kWidth, kWidth}, menu_art::Circle(int(kWidth)), kPanelDark,
            {0.5f, end.y});
  }

  auto* gear = IconButton(fold, "Gear", kTop, {0, -70}, 120, palette::Amber, menu_art::Gear(120),
                          Color::White(), [p] {
                            if (p) p->SettingClick();
                          });
  panel->SettingButton = gear->gameObject()->Find("Icon");
  auto* music = IconButton(fold, "Music", kTop, {0, -212}, 112, Color::White(),
                           menu_art::MusicNote(112), palette::Ink, [p] {
                             if (p) p->MusicClick();
                           });
  panel->imgMusic = music->GetComponent<engine::ui::Image>();
  auto* sound = IconButton(fold, "Sound", kTop, {0, -337}, 112, Color::White(),
                           menu_art::Speaker(112), palette::Ink, [p] {
                             if (p) p->AudioClick();
                           });
  panel->imgAudio = sound->GetComponent<engine::ui::Image>();
  auto* look = IconButton(fold, "Customize", kTop, {0, -462}, 112, palette::Jade,
                          menu_art::Picture(112), Color::White(), [] {
                            if (auto* m = MenuCanvasManager::Instance()) m->OnInfoClick();
                          });

  // The new-item count: on the gear while closed (outside the clipped fold,
  // so it can stand over the rim), on the settings button while open.
  GameObject* marker = nullptr;
  panel->txtAmountNewItem = CountBadge(root, "NewItems", {-12, -14}, marker);
  panel->NotifyObj = marker;
  panel->txtAmountNewItem2 = CountBadge(look->gameObject(), "NewItems", {-12, -8}, marker);
  panel->NotifyObjSettingBtn = marker;
  return panel;
}

// Popups
// --------------------------------------------------------------------------------------------

PopupManager* BuildPopups(GameObject* parent) {
  auto* root = play_ui::FillNode(parent, "Popups");
  auto* popups = root->AddComponent<PopupManager>();
  popups->vsPopup = root->AddComponent<VisualStateSwitcher>();

  // Exit.
  GameObject* exitCard = PopupCard(root, "ExitPopup", {820, 640});
  GameObject* exitRoot = exitCard->parent();
  auto* exit = exitRoot->AddComponent<ExitPopup>();
  Ref<ExitPopup> e(exit);
  LabelAt(exitCard, "Title", kTop, {0, -110}, {760, 100}, "QUIT GAME?", 74, palette::Crimson, true,
          TextAlign::Center);
  LabelAt(exitCard, "Text", kCentre, {0, 40}, {700, 150},
          "Your progress is saved.\nCome back soon!", 46, palette::Ink, false, TextAlign::Center)
      ->SetWrap(true);
  play_ui::TextButton(
      exitCard, "Yes", kBottom, {-180, 120}, {300, 140}, palette::Crimson,
      [e] {
        if (e) e->OnYesClick();
      },
      54);
  play_ui::TextButton(
      exitCard, "No", kBottom, {180, 120}, {300, 140}, palette::Jade,
      [e] {
        if (e) e->OnNoClick();
      },
      54);

  // Message.
  GameObject* messageCard = PopupCard(root, "MessagePopup", {820, 600});
  GameObject* messageRoot = messageCard->parent();
  auto* message = messageRoot->AddComponent<MessageBoxPopup>();
  message->group = messageRoot->AddComponent<engine::ui::FadingGroup>();
  message->txtContent = LabelAt(messageCard, "Text", kCentre, {0, 70}, {720, 300}, "", 48,
                                palette::Ink, false, TextAlign::Center);
  message->txtContent->SetWrap(true);
  Ref<MessageBoxPopup> m(message);
  play_ui::TextButton(
      messageCard, "Yes", kBottom, {-180, 110}, {300, 140}, palette::Jade,
      [m] {
        if (m) m->Yes_Click();
      },
      54);
  play_ui::TextButton(
      messageCard, "No", kBottom, {180, 110}, {300, 140}, Color{0.45f, 0.42f, 0.38f, 1},
      [m] {
        if (m) m->No_Click();
      },
      54);

  // The rating and reward popups are drawn by their own screens into these.
  GameObject* rating = play_ui::FillNode(root, "RatingPopup");
  GameObject* starRating = play_ui::FillNode(root, "StarRatingPopup");
  GameObject* reward = play_ui::FillNode(root, "RewardPopup");
  settings_ui::BuildRatingPopup(rating);
  settings_ui::BuildStarRatingPopup(starRating);
  settings_ui::BuildRewardPopup(reward);

  struct Row {
    PopupState state;
    GameObject* shown;
  };
  const Row rows[] = {{PopupState::None, nullptr},          {PopupState::Exit, exitRoot},
                      {PopupState::Message, messageRoot},   {PopupState::Rating, rating},
                      {PopupState::StarRating, starRating}, {PopupState::RewardItem, reward}};
  for (const Row& row : rows) {
    auto& state = popups->vsPopup->AddState(ToString(row.state));
    for (const Row& other : rows)
      if (other.shown) state.Set(other.shown, VisualProperty::Active, other.shown == row.shown);
  }
  for (const Row& row : rows)
    if (row.shown) row.shown->SetActive(false);
  return popups;
}

// Customisation tutorial
// ----------------------------------------------------------------------------

TutorialSettingManager* BuildSettingTutorial(GameObject* parent, GamePlaySettingPanel* panel) {
  auto* root = play_ui::FillNode(parent, "SettingTutorial");
  auto* tutorial = root->AddComponent<TutorialSettingManager>();

  // The spotlight: 1000 units square at scale 1, the hole 2.5 % of that,
  // so at scale 4 the hole takes the gear and the dark still fills the screen.
  auto* spot = Picture(root, "Spotlight", kCentre, {0, 0}, {1000, 1000},
                       menu_art::Spotlight(1024, 0.024f), Color{0, 0, 0, 0.78f});
  // Beyond the picture the dark goes on, for a window wider than a phone.
  struct Side {
    Vec2 anchor, pivot, size;
  };
  const Side sides[] = {{{0, 0.5f}, {1, 0.5f}, {3000, 7000}},
                        {{1, 0.5f}, {0, 0.5f}, {3000, 7000}},
                        {{0.5f, 1}, {0.5f, 0}, {1000, 3000}},
                        {{0.5f, 0}, {0.5f, 1}, {1000, 3000}}};
  for (const Side& side : sides) {
    auto* dark = Node(spot->gameObject(), "Dark", side.anchor, {0, 0}, side.size, side.pivot)
                     ->AddComponent<engine::ui::Image>();
    dark->SetColor(Color{0, 0, 0, 0.78f});
    dark->SetRaycastTarget(false);  // as the picture: the taps are the tutorial's to take
  }
  spot->gameObject()->SetActive(false);
  tutorial->backGroundTutorial = engine::ui::RectOf(spot->gameObject());

  auto* box = Node(root, "TutorialText", kCentre, {0, -120}, {980, 250});
  auto* group = box->AddComponent<engine::ui::FadingGroup>();
  group->SetBlocksRaycasts(false);
  tutorial->tutorialTextRoot = group;
  Card(box, "Card", kCentre, {0, 0}, {980, 250}, palette::Card, 50);
  Panel(box, "Accent", kTop, {0, -16}, {200, 10}, kGold, 5)->SetRaycastTarget(false);
  tutorial->txtTutorialText = LabelAt(box, "Text", kCentre, {0, -4}, {920, 200}, "", 50,
                                      palette::Ink, true, TextAlign::Center);
  tutorial->txtTutorialText->SetWrap(true);
  box->SetActive(false);

  if (panel) {
    GameObject* fold = panel->rectPanel ? panel->rectPanel->gameObject() : nullptr;
    if (fold) {
      tutorial->btnSetting = engine::ui::RectOf(fold->Find("Gear"));
      tutorial->btnCustomization = engine::ui::RectOf(fold->Find("Customize"));
    }
    tutorial->settingCanvas = panel->GetComponent<engine::ui::FadingGroup>();
    tutorial->customizatioCanvas = tutorial->settingCanvas;
  }
  return tutorial;
}

}  // namespace menu_ui

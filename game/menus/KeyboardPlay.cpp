#include "game/menus/KeyboardPlay.h"

#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/menus/PopupManager.h"
#include "game/play/CanvasControl.h"
#include "game/play/GameControl.h"
#include "game/play/UIEnd.h"
#include "game/play/UiKit.h"
#include "game/view/GameViewManager.h"

namespace {
thread_local KeyboardPlay* tShown = nullptr;  // the one whose help card is open

using engine::Input;
using engine::Key;

bool HelpKey() {
  return Input::GetKeyDown(Key::F1) || Input::inputString().find('?') != std::string::npos;
}
}  // namespace

bool KeyboardPlay::HelpShown() {
  return tShown && tShown->helpOpen();
}

bool KeyboardPlay::helpOpen() const {
  return help && help->activeSelf();
}

void KeyboardPlay::OnDisable() {
  if (helpOpen()) CloseHelp();
}

void KeyboardPlay::OpenHelp() {
  if (!help || helpOpen()) return;
  help->SetActive(true);
  tShown = this;
  // Reading the keys costs no time: a level in play holds its clock.
  MenuCanvasManager* menu = MenuCanvasManager::Instance();
  pausedForHelp_ = menu && menu->viewState() == MenuViewState::GamePlay;
  if (pausedForHelp_) clockWasPaused_ = GameControl::Instance()->NotifyPause();
}

void KeyboardPlay::CloseHelp() {
  if (!help || !helpOpen()) return;
  help->SetActive(false);
  if (tShown == this) tShown = nullptr;
  if (pausedForHelp_ && !clockWasPaused_) GameControl::Instance()->NotifyUnPause();
  pausedForHelp_ = false;
}

void KeyboardPlay::Update() {
  if (helpOpen()) {
    if (HelpKey() || Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) CloseHelp();
    return;
  }
  if (HelpKey()) return OpenHelp();
  LevelKeys();
}

// The back key closes the card when it goes up, after the menus have seen
// it still open (they act on the same release).
void KeyboardPlay::LateUpdate() {
  if (helpOpen() && Input::GetKeyUp(Key::Escape)) CloseHelp();
}

void KeyboardPlay::LevelKeys() {
  MenuCanvasManager* menu = MenuCanvasManager::Instance();
  if (!menu) return;
  // A popup (the exit question, a reward) takes the keys' screen away.
  if (PopupManager* popups = menu->popupManager.get();
      popups && popups->popupState() != PopupState::None)
    return;
  const MenuViewState state = menu->viewState();
  CanvasControl* h = hud.get();
  if (state == MenuViewState::End) {
    if (Input::GetKeyDown(Key::N) && end && end->NextBnt) end->NextBnt->Click();
    return;
  }
  if (state == MenuViewState::Pause) {
    if (Input::GetKeyDown(Key::P) && h) h->OnBackKey();
    return;
  }
  if (state != MenuViewState::GamePlay) return;
  if (Input::GetMouseButtonDown(1)) GameControl::Instance()->NotifyDeselect();
  if (TileFocus* focus = board ? board->focus.get() : nullptr) {
    using tile_focus::Direction;
    const std::pair<Key, Direction> arrows[] = {{Key::Left, Direction::Left},
                                                {Key::Right, Direction::Right},
                                                {Key::Up, Direction::Up},
                                                {Key::Down, Direction::Down}};
    for (auto [key, direction] : arrows)
      if (Input::GetKeyDown(key)) focus->Move(direction);
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) focus->Activate();
  }
  if (!h) return;
  const bool ctrl = Input::GetKey(Key::Ctrl);
  if (Input::GetKeyDown(Key::H) && !ctrl) h->OnHint_Click();
  if (Input::GetKeyDown(Key::Z) && ctrl) h->OnUndo_Click();
  if (Input::GetKeyDown(Key::S) && !ctrl) h->OnShuffle_Click();
  if (Input::GetKeyDown(Key::P) && !ctrl) h->OnBackKey();
}

namespace menu_ui {

KeyboardPlay* BuildKeyboardPlay(engine::GameObject* parent, CanvasControl* hud, UIEnd* end,
                                GameViewManager* board) {
  using namespace play_ui;
  using engine::Color;
  using engine::ui::TextAlign;
  auto* root = FillNode(parent, "KeysHelp");
  auto* keys = parent->AddComponent<KeyboardPlay>();
  keys->hud = hud;
  keys->end = end;
  keys->board = board;
  keys->help = root;

  // A click anywhere closes the card, as its keys do.
  auto* dim = root->AddComponent<engine::ui::Image>();
  dim->SetColor(palette::Dim);
  auto* close = root->AddComponent<engine::ui::Button>();
  engine::Ref<KeyboardPlay> k(keys);
  close->onClick.Add([k] {
    if (k) k->CloseHelp();
  });

  struct Row {
    const char* keys;
    const char* does;
  };
  const Row rows[] = {{"Arrows", "Move between free tiles"},
                      {"Enter  Space", "Select the tile"},
                      {"Right click", "Deselect"},
                      {"H", "Hint"},
                      {"Ctrl+Z", "Undo"},
                      {"S", "Shuffle"},
                      {"P  Esc", "Pause"},
                      {"N", "Next level, when cleared"},
                      {"F11", "Full screen"},
                      {"F1  ?", "This card"}};
  constexpr float kRowHeight = 92, kTop = 230;
  const float height = kTop + kRowHeight * float(std::size(rows)) + 110;
  auto* card = Panel(root, "Card", {0.5f, 0.5f}, {0, 0}, {900, height}, palette::Card, 56);
  engine::GameObject* c = card->gameObject();
  LabelAt(c, "Title", {0.5f, 1}, {0, -90}, {820, 90}, "KEYS", 72, palette::Jade, true,
          TextAlign::Center);
  LabelAt(c, "Tip", {0.5f, 1}, {0, -160}, {820, 50}, "Play with the mouse, or with these keys", 34,
          Color{0.4f, 0.38f, 0.34f, 1}, false, TextAlign::Center);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const float y = -kTop - kRowHeight * float(i) - kRowHeight / 2;
    auto* cap = Panel(c, std::string("Key ") + rows[i].keys, {0, 1}, {70 + 140, y}, {280, 70},
                      palette::Ink, 18);
    cap->SetRaycastTarget(false);
    Label(cap->gameObject(), rows[i].keys, 34, Color::White(), true);
    auto* text = LabelAt(c, std::string("Does ") + rows[i].keys, {0, 1}, {380 + 230, y}, {460, 70},
                         rows[i].does, 36, palette::Ink, false, TextAlign::Left);
    text->SetRaycastTarget(false);
  }
  LabelAt(c, "Quit", {0.5f, 0}, {0, 60}, {820, 50},
          "Close the window to quit; your progress is kept", 30, Color{0.4f, 0.38f, 0.34f, 1},
          false, TextAlign::Center);
  root->SetActive(false);
  return keys;
}

}  // namespace menu_ui

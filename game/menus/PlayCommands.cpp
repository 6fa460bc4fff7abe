#include "game/menus/PlayCommands.h"

#include <climits>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/ScriptDriver.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/play/CanvasControl.h"
#include "game/play/GameControl.h"
#include "game/play/StarAnimator.h"
#include "game/play/UIEnd.h"
#include "game/play/UITutorial.h"
#include "game/view/GameViewManager.h"

namespace game_scene {
namespace {

using engine::script::Context;

MenuCanvasManager* Menu() {
  return engine::FindObjectOfType<MenuCanvasManager>(true);
}

bool Usage(Context& c, size_t n, const char* usage) {
  if (c.args.size() == n) return true;
  c.error = std::string("usage: ") + usage;
  return false;
}

// The tile views come a few frames after the level (their tile set is
// delivered by its content pack): a command given at once waits for them.
bool BoardBuilt() {
  GameViewManager* board = engine::FindObjectOfType<GameViewManager>();
  const size_t tiles = GameControl::Instance()->GetListCard().size();
  return board && tiles > 0 && board->cardViews.size() == tiles;
}

void WaitForBoard(Context& c) {
  c.app.RunUntil(BoardBuilt, 300);
}

// Where a player would tap the tile: its centre, or where a tile stacked
// higher beside it leaves it showing.
engine::Vec2 VisiblePoint(const GameViewManager& board, const CardView& view) {
  for (float y : {0.0f, -0.5f, 0.5f, -0.8f, 0.8f})
    for (float x : {0.0f, -0.5f, 0.5f, -0.8f, 0.8f}) {
      const engine::Vec2 p = view.ScreenPosition({x, y});
      if (board.CardViewAt(p) == &view) return p;
    }
  return view.ScreenPosition();
}

bool TapTile(Context& c, int id) {
  WaitForBoard(c);
  engine::Vec2 at;
  if (!TileScreenPosition(id, at, c.error)) return false;
  engine::Input::InjectTap(at);
  c.app.RunFrames(2);  // the press, then the release
  return true;
}

bool TapTileCommand(Context& c) {
  long id;
  if (!Usage(c, 1, "tap-tile ID")) return false;
  if (!engine::script::ParseIntIn(c.args[0], 0, INT_MAX, id, c.error)) return false;
  return TapTile(c, int(id));
}

engine::script::Command HudButton(const std::string& label) {
  return [label](Context& c) {
    if (!Usage(c, 0, label.c_str())) return false;
    return engine::script::TapText(c.app, label, c.error);
  };
}

bool OnEndScreen() {
  MenuCanvasManager* menu = Menu();
  return menu && menu->viewState() == MenuViewState::End;
}

bool LevelOnScreen(const MenuCanvasManager* menu) {
  return menu && (menu->viewState() == MenuViewState::GamePlay ||
                  menu->viewState() == MenuViewState::Tutorial);
}

// Tiles on the move: a tap is aimed where a tile is now and lands after it
// has moved on, so taps wait for the slides and the shuffle to end.
bool TilesMoving(GameControl* control) {
  GameViewManager* board = engine::FindObjectOfType<GameViewManager>();
  return control->isAnimatingShuffle() || (board && board->sliding());
}
// Under the gameplay tutorial a match's flight must end before the next
// tap: the tutorial refuses taps from then until its text has changed.
bool TutorialCatchingUp(GameControl* control) {
  auto* tutorial = engine::FindObjectOfType<UITutorial>();
  if (!tutorial) return false;
  int removed = 0;
  for (const auto& card : control->GetListCard()) removed += card->isRemoved;
  return removed / 2 > tutorial->matchCount && tutorial->matchCount < 2;
}

// The board takes taps: the level on screen, its tiles built, taps allowed
// and no tile moving (the opening slide-in takes a second or so).
bool TakesTaps(GameControl* control, const MenuCanvasManager* menu) {
  return LevelOnScreen(menu) && BoardBuilt() && control->AllowClick && !TilesMoving(control) &&
         !TutorialCatchingUp(control);
}

// Runs frames until the board takes taps.
bool WaitForTaps(Context& c) {
  constexpr double kPatience = 10;  // seconds of the App's clock
  const double until = c.app.clock().Now() + kPatience;
  GameControl* control = GameControl::Instance();
  for (;;) {
    MenuCanvasManager* menu = Menu();
    if (TakesTaps(control, menu)) return true;
    if (c.app.quitRequested()) return c.error = "the game quit", false;
    if (c.app.clock().Now() >= until)
      return c.error = "the board took no taps for 10 s (screen " +
                       (menu ? ToString(menu->viewState()) : "none") + ")",
             false;
    c.app.RunFrames(1);
  }
}

// Plays one free pair; false (with the error) when a tap fails, `played`
// false when no pair can be played now. A selected tile with a free
// partner is matched with it; any other selection gives way to the first
// tap of the hint's first pair.
bool PlayPair(Context& c, bool& played) {
  played = false;
  GameControl* control = GameControl::Instance();
  int first = 0, second = 0;
  if (!PairToPlay(first, second)) return true;
  if (first != control->preSelectedId && !TapTile(c, first)) return false;
  if (!TapTile(c, second)) return false;
  for (int id : {first, second}) {
    auto data = control->getCardData(id);
    if (!data || !data->isRemoved)
      return c.error = "tiles " + std::to_string(first) + " and " + std::to_string(second) +
                       " were tapped but not matched",
             false;
  }
  played = true;
  return true;
}

bool PlayPairCommand(Context& c) {
  if (!Usage(c, 0, "play-pair")) return false;
  if (!WaitForTaps(c)) return false;
  bool played = false;
  if (!PlayPair(c, played)) return false;
  if (!played) return c.error = "no free pair on the board", false;
  return true;
}

// Plays hint pairs, pair after pair, until the board is empty and the end
// screen is up.
bool Autoplay(Context& c) {
  float seconds = 600;
  if (c.args.size() > 1) return c.error = "usage: autoplay [SECONDS]", false;
  if (c.args.size() == 1 && !engine::script::ParseFloatIn(
                                c.args[0], 0, engine::script::kMaxWaitSeconds, seconds, c.error))
    return false;
  const double until = c.app.clock().Now() + seconds;
  GameControl* control = GameControl::Instance();
  while (c.app.clock().Now() < until) {
    if (OnEndScreen()) return true;
    if (c.app.quitRequested()) return c.error = "the game quit", false;
    MenuCanvasManager* menu = Menu();
    if (!LevelOnScreen(menu) && !control->gameModel().IsEnd())
      return c.error = "the level is not on screen (" +
                       (menu ? ToString(menu->viewState()) : "no menus") + ")",
             false;
    if (control->gameModel().IsEnd() || !TakesTaps(control, menu)) {
      c.app.RunFrames(1);
      continue;
    }
    bool played = false;
    if (!PlayPair(c, played)) return false;
    if (played) continue;
    // A board dealt on steps that were never simulated can start with no
    // free pair; the game only deals again after a match, so the player's
    // way out is the Shuffle button.
    if (!engine::script::TapText(c.app, "Shuffle", c.error)) return false;
    c.app.RunFrames(1);
  }
  c.error = "the level did not end within " + std::to_string(int(seconds)) + " s";
  return false;
}

bool ExpectScreen(Context& c) {
  if (!Usage(c, 1, "expect-screen NAME")) return false;
  auto want = MenuViewStateFromName(c.args[0]);
  if (!want) return c.error = "no screen named " + c.args[0], false;
  MenuCanvasManager* menu = Menu();
  if (!menu) return c.error = "no menus in the scene", false;
  if (menu->viewState() != *want)
    return c.error = "the screen is " + ToString(menu->viewState()), false;
  return true;
}

bool ExpectStars(Context& c) {
  long want;
  if (!Usage(c, 1, "expect-stars N")) return false;
  if (!engine::script::ParseInt(c.args[0], want) || want < 0 || want > 3)
    return c.error = "not a star count: " + c.args[0], false;
  const int stars = GameControl::Instance()->GetCurrentStar();
  if (stars != want) return c.error = "the level has " + std::to_string(stars) + " stars", false;
  // What the player sees must agree: the HUD's star row, or the end
  // screen's animation once it has played.
  if (auto* hud = engine::FindObjectOfType<CanvasControl>();
      hud && hud->vsStar && hud->vsStar->currentState() != want)
    return c.error = "the HUD shows " + std::to_string(hud->vsStar->currentState()) + " stars",
           false;
  if (auto* end = engine::FindObjectOfType<UIEnd>();
      end && end->anim && !end->anim->lastPlayed().empty() &&
      end->anim->lastPlayed() != "animstar" + std::to_string(want))
    return c.error = "the end screen played " + end->anim->lastPlayed(), false;
  return true;
}

bool ExpectTiles(Context& c) {
  long want;
  if (!Usage(c, 1, "expect-tiles N")) return false;
  if (!engine::script::ParseIntIn(c.args[0], 0, INT_MAX, want, c.error)) return false;
  WaitForBoard(c);
  int left = 0, shown = 0;
  GameViewManager* board = engine::FindObjectOfType<GameViewManager>();
  for (const auto& card : GameControl::Instance()->GetListCard()) {
    if (card->isRemoved) continue;
    ++left;
    CardView* view = board ? board->GetCardView(card->uniqueId) : nullptr;
    shown += view && view->gameObject()->activeInHierarchy();
  }
  if (left != want) return c.error = "the board has " + std::to_string(left) + " tiles", false;
  if (shown != left)
    return c.error = std::to_string(left - shown) + " tiles left have no view shown", false;
  return true;
}

}  // namespace

std::string CurrentScreen() {
  MenuCanvasManager* menu = Menu();
  return menu ? ToString(menu->viewState()) : "none";
}

bool BoardTakesTaps() {
  GameControl* control = GameControl::Instance();
  return control && TakesTaps(control, Menu());
}

bool PairToPlay(int& first, int& second) {
  GameControl* control = GameControl::Instance();
  const std::vector<int> pairs = control->GetHint();  // a copy: the taps change it
  if (pairs.size() < 2) return false;
  const int selected = control->preSelectedId;
  first = pairs[0];
  second = pairs[1];
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == selected || pairs[i + 1] == selected) {
      first = selected;
      second = pairs[i] == selected ? pairs[i + 1] : pairs[i];
      break;
    }
  }
  return true;
}

bool TileScreenPosition(int id, engine::Vec2& out, std::string& error) {
  GameViewManager* board = engine::FindObjectOfType<GameViewManager>();
  CardView* view = board ? board->GetCardView(id) : nullptr;
  if (!view) return error = "no tile " + std::to_string(id) + " on the board", false;
  auto data = GameControl::Instance()->getCardData(id);
  if (data && data->isRemoved) return error = "tile " + std::to_string(id) + " was already removed", false;
  out = VisiblePoint(*board, *view);
  return true;
}

void RegisterPlayCommands() {
  engine::script::RegisterCommand("tap-tile", TapTileCommand);
  engine::script::RegisterCommand("hint", HudButton("Hint"));
  engine::script::RegisterCommand("undo", HudButton("Undo"));
  engine::script::RegisterCommand("shuffle", HudButton("Shuffle"));
  engine::script::RegisterCommand("play-pair", PlayPairCommand);
  engine::script::RegisterCommand("autoplay", Autoplay);
  engine::script::RegisterCommand("expect-screen", ExpectScreen);
  engine::script::RegisterCommand("expect-stars", ExpectStars);
  engine::script::RegisterCommand("expect-tiles", ExpectTiles);
}

}  // namespace game_scene

/*
 * Turns SDL events and injected ones into the input state of the current frame and into events for
 * listeners. Both sources end in the same handlers, Pointer, KeyChange, Secondary and Text, which
 * update the thread's State; window and application events go on to App and Display instead.
 * ProcessFrame wipes the down and up edges and the typed text, polls the window, then plays the
 * injected queue. Edge queries therefore cover one frame and need it to run before game code asks.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <deque>
#include <set>
#include <variant>

#include "engine/core/App.h"
#include "engine/render/Display.h"

namespace engine {
namespace {

struct KeyEdge {
  Key key;
  bool down;
};
struct SecondaryEdge {
  bool down;
  Vec2 position;
};
using Injected = std::variant<PointerEvent, KeyEdge, SecondaryEdge, std::string>;

// The held fields last until a release or Reset; the down and up fields are edges of the current
// frame. A press and release within one frame leave both edges set and held false.
struct State {
  Vec2 mouse;
  bool held = false, down = false, up = false;
  bool held2 = false, down2 = false, up2 = false;  // the secondary button
  std::set<Key> keysHeld, keysDown, keysUp;
  std::string typed;
  std::deque<Injected> queue;  // handled at the next input phase
  std::deque<Injected> later;  // the second half of taps and key presses
  Event<const PointerEvent&> pointer;
  Event<Key> keys;
  Event<const std::string&> text;
  Event<> back;
  bool multiTouch = true;
  int activePointer = -1;  // the followed pointer while multi-touch is off
};
thread_local State t;

// Several SDL keys can share one Key, and unmapped ones become Other. Letters go by offset: SDLK_c
// is 2 past SDLK_a and gives Key::A + 2, so Key must list its letters in order.
Key FromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_F1: return Key::F1;
    case SDLK_F11: return Key::F11;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::Ctrl;
    default:
      if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
      return Key::Other;
  }
}

// With multi-touch off, the first Down claims activePointer and other pointers are ignored until
// its Up. Moves with nothing pressed are dropped too, since -1 matches no pointer id, so
// mousePosition() then stays put. The state is updated before the event is raised, so listeners
// that query Input see the new values.
void Pointer(const PointerEvent& e) {
  if (!t.multiTouch) {
    if (t.activePointer < 0 && e.type == PointerEvent::Type::Down) t.activePointer = e.pointerId;
    if (t.activePointer != e.pointerId) return;
    if (e.type == PointerEvent::Type::Up) t.activePointer = -1;
  }
  t.mouse = e.position;
  if (e.type == PointerEvent::Type::Down) t.held = true, t.down = true;
  if (e.type == PointerEvent::Type::Up) t.held = false, t.up = true;
  t.pointer.Raise(e);
}

// A held key may send further downs. Each raises keyPressed(), which suits text editing, but only
// the first enters keysDown and, for Escape, raises backKey().
void KeyChange(Key k, bool down) {
  if (down) {
    bool repeat = t.keysHeld.count(k) > 0;
    t.keysHeld.insert(k);
    if (!repeat) t.keysDown.insert(k);
    t.keys.Raise(k);
    if (k == Key::Escape && !repeat) t.back.Raise();
  } else {
    t.keysHeld.erase(k);
    t.keysUp.insert(k);
  }
}

// Updates state only: no event is raised, and the multi-touch filter does not apply.
void Secondary(bool down, Vec2 at) {
  t.mouse = at;
  if (down) t.held2 = true, t.down2 = true;
  else t.held2 = false, t.up2 = true;
}

void Text(const std::string& s) {
  t.typed += s;
  t.text.Raise(s);
}

void Handle(const Injected& i) {
  if (auto* p = std::get_if<PointerEvent>(&i)) Pointer(*p);
  else if (auto* k = std::get_if<KeyEdge>(&i)) KeyChange(k->key, k->down);
  else if (auto* b = std::get_if<SecondaryEdge>(&i)) Secondary(b->down, b->position);
  else Text(std::get<std::string>(i));
}

// At a pixelScale of 2, the point (100, 50) becomes (200, 100).
Vec2 ToPixels(float x, float y) {
  // SDL mouse coordinates are window points; the display draws in pixels.
  float s = Display::Get() ? Display::Get()->pixelScale() : 1.0f;
  return {x * s, y * s};
}
}  // namespace

// Names are matched in lower case only: "c" gives Key::A + 2, while "C" gives Unknown. FromSdl
// answers Other for keys it does not map.
Key KeyFromName(std::string_view n) {
  if (n == "escape" || n == "back" || n == "esc") return Key::Escape;
  if (n == "return" || n == "enter") return Key::Return;
  if (n == "backspace") return Key::Backspace;
  if (n == "delete") return Key::Delete;
  if (n == "tab") return Key::Tab;
  if (n == "space") return Key::Space;
  if (n == "left") return Key::Left;
  if (n == "right") return Key::Right;
  if (n == "up") return Key::Up;
  if (n == "down") return Key::Down;
  if (n == "home") return Key::Home;
  if (n == "end") return Key::End;
  if (n == "f1") return Key::F1;
  if (n == "f11") return Key::F11;
  if (n == "ctrl") return Key::Ctrl;
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Key(int(Key::A) + (n[0] - 'a'));
  return Key::Unknown;
}

Vec2 Input::mousePosition() { return t.mouse; }
bool Input::GetMouseButton(int b) { return b == 0 ? t.held : b == 1 && t.held2; }
bool Input::GetMouseButtonDown(int b) { return b == 0 ? t.down : b == 1 && t.down2; }
bool Input::GetMouseButtonUp(int b) { return b == 0 ? t.up : b == 1 && t.up2; }
bool Input::GetKey(Key k) { return t.keysHeld.count(k) > 0; }
bool Input::GetKeyDown(Key k) { return t.keysDown.count(k) > 0; }
bool Input::GetKeyUp(Key k) { return t.keysUp.count(k) > 0; }
// Refers to the live buffer, which the next ProcessFrame clears; copy it to keep the text.
const std::string& Input::inputString() { return t.typed; }

Event<const PointerEvent&>& Input::pointerEvents() { return t.pointer; }
Event<Key>& Input::keyPressed() { return t.keys; }
Event<const std::string&>& Input::textTyped() { return t.text; }
Event<>& Input::backKey() { return t.back; }

void Input::SetMultiTouchEnabled(bool enabled) {
  t.multiTouch = enabled;
  t.activePointer = -1;
}
bool Input::multiTouchEnabled() { return t.multiTouch; }

// Injected events come to no window: a paced loop is told there is work.
void Input::InjectPointer(PointerEvent e) {
  t.queue.push_back(e);
  RequestFrame();
}

// The press and release land in successive frames, so the game sees one frame with the button down
// and held, then one with it up. Pointer id 0 is the one the mouse uses.
void Input::InjectTap(Vec2 p) {
  t.queue.push_back(PointerEvent{PointerEvent::Type::Down, p, 0});
  t.later.push_back(PointerEvent{PointerEvent::Type::Up, p, 0});
  RequestFrame();
}

void Input::InjectKey(Key k) {
  t.queue.push_back(KeyEdge{k, true});
  t.later.push_back(KeyEdge{k, false});
  RequestFrame();
}

void Input::InjectChord(std::initializer_list<Key> keys) {
  for (Key k : keys) {
    t.queue.push_back(KeyEdge{k, true});
    t.later.push_back(KeyEdge{k, false});
  }
  RequestFrame();
}

void Input::InjectSecondaryClick(Vec2 p) {
  t.queue.push_back(SecondaryEdge{true, p});
  t.later.push_back(SecondaryEdge{false, p});
  RequestFrame();
}

void Input::InjectText(std::string s) {
  t.queue.push_back(std::move(s));
  RequestFrame();
}

// Listeners stay subscribed and the last mouse position is kept.
void Input::Reset() {
  t.held = t.down = t.up = false;
  t.held2 = t.down2 = t.up2 = false;
  t.keysHeld.clear(), t.keysDown.clear(), t.keysUp.clear();
  t.typed.clear();
  t.queue.clear(), t.later.clear();
  t.multiTouch = true;
  t.activePointer = -1;
}

void Input::HandleSdlEvent(const SDL_Event& e) {
  App* app = App::Current();
  switch (e.type) {
    case SDL_QUIT:
      if (app) app->Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (app) app->SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (app) app->SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          // Minimizing can also take the focus, so two events may ask for one pause; the check
          // lets only the first through.
          if (app && !app->paused()) app->SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          if (app && app->paused()) app->SetPaused(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (Display* d = Display::Get()) d->RefreshSize();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // What the window showed may be gone: draw it again.
          if (Display* d = Display::Get()) d->Invalidate();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can also report touches as mouse events under this id. The finger events below already
      // cover them, so taking both would count a touch twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        Secondary(e.type == SDL_MOUSEBUTTONDOWN, ToPixels(float(e.button.x), float(e.button.y)));
        break;
      }
      if (e.button.button != SDL_BUTTON_LEFT) break;
      Pointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
               ToPixels(float(e.button.x), float(e.button.y)), 0});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Pointer({PointerEvent::Type::Move, ToPixels(float(e.motion.x), float(e.motion.y)), 0});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Touch coordinates are fractions of the window.
      Display* d = Display::Get();
      float w = d ? float(d->width()) : 1, h = d ? float(d->height()) : 1;
      PointerEvent::Type type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                         : PointerEvent::Type::Move;
      // On a display 800 wide, x = 0.25 becomes 200. Finger ids are shifted up by one so that they
      // stay clear of the mouse's 0: finger 0 becomes 1, finger 1234 becomes 235.
      Pointer({type, {e.tfinger.x * w, e.tfinger.y * h}, int(e.tfinger.fingerId % 1000) + 1});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyChange(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      Text(e.text.text);
      break;
    default:
      break;
  }
}

void Input::ProcessFrame(bool pollWindow) {
  t.down = t.up = false;
  t.down2 = t.up2 = false;
  t.keysDown.clear();
  t.keysUp.clear();
  t.typed.clear();
  if (pollWindow && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleSdlEvent(e);
  }
  // This frame's injected events; their second halves wait a frame.
  std::deque<Injected> now;
  // After the two swaps, now holds this frame's events, queue the second halves and later is
  // empty. Anything a listener injects during the loop below joins queue and waits for the next
  // frame. Swapping in the other order would play a tap's release without its press.
  now.swap(t.queue);
  t.queue.swap(t.later);
  if (!t.queue.empty()) RequestFrame();  // the second halves
  for (const Injected& i : now) Handle(i);
}

}  // namespace engine

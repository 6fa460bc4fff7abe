// Module: pointer, touch and keys
//
// Input gathers the window's events once a frame (the frame loop's input
// phase) and answers the engine-style queries: pointer position and button
// state, keys held, pressed or released this frame, text typed. A touch is a
// pointer (finger ids from 1; the mouse is 0), and the mouse events SDL makes
// up from touches are dropped so a tap counts once. Escape is the device's
// back key. Tests and the scripted driver inject events; injected events are
// handled at the next input phase, exactly like real ones.
//
// Positions are display pixels, origin top-left, y down.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

enum class Key {
  Unknown,
  Escape,  // also the device back key
  Return,
  Backspace,
  Delete,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  F1,
  F11,
  Ctrl,   // either control key
  Other,  // any other key
  // Letters, for developer keys and keyboard play
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  // clang-format on
};

// "escape" / "back", "return" / "enter", "backspace", "delete", "tab",
// "space", "left", "right", "up", "down", "home", "end", "f1", "f11",
// "ctrl", a letter "a".."z"; Unknown otherwise.
Key KeyFromName(std::string_view name);

struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  Vec2 position;  // display pixels
  int pointerId = 0;
};

class Input {
 public:
  // Queries about this frame
  static Vec2 mousePosition();
  // Button 0 is the primary (left) button or a finger, 1 the secondary
  // (right) button; only button 0 makes pointer events.
  static bool GetMouseButton(int button = 0);      // held
  static bool GetMouseButtonDown(int button = 0);  // went down this frame
  static bool GetMouseButtonUp(int button = 0);    // went up this frame
  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  static const std::string& inputString();  // text typed this frame

  // Events, raised during the input phase in arrival order
  static Event<const PointerEvent&>& pointerEvents();
  static Event<Key>& keyPressed();
  static Event<const std::string&>& textTyped();
  static Event<>& backKey();  // Escape went down

  // Multi-touch: on by default. Off, only the finger that went down first
  // (or the mouse) is followed until it lifts; other fingers are ignored.
  static void SetMultiTouchEnabled(bool enabled);
  static bool multiTouchEnabled();

  // Injection (tests, scripted driver)
  static void InjectPointer(PointerEvent e);
  static void InjectTap(Vec2 position);  // down now, up one frame later
  static void InjectKey(Key k);          // down now, up one frame later
  // Keys pressed together (Ctrl+Z): all go down in order now, up a frame later.
  static void InjectChord(std::initializer_list<Key> keys);
  static void InjectSecondaryClick(Vec2 position);  // the right button, down then up
  static void InjectText(std::string text);

  // The input phase: clears this frame's edges, reads the window's events
  // (when `pollWindow`), then the injected ones. Window events that concern
  // the application (quit, focus, minimise, resize) go to the App and the
  // Display.
  static void ProcessFrame(bool pollWindow);
  static void HandleSdlEvent(const SDL_Event& e);
  static void Reset();  // forgets all state (tests)
};

}  // namespace engine

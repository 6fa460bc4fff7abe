// Module: taps and drags on the UI
//
// The EventSystem routes pointer events to the UI: a press goes to the
// top-most graphic under the pointer that catches taps (a raycast target,
// not under a fading group that lets taps through, inside every clipping
// mask above it). From that graphic the press bubbles up the hierarchy to
// the first Interactive that takes clicks; a drag past a small threshold
// goes to the first that takes drags (a scroll view around a button), and
// cancels the click. A press that lands on a graphic is used up even when
// nothing handles it: taps never fall through a panel. A click that hits no
// UI at all is announced on `worldClick`, for the board's tiles.
//
// Interactive is the base of controls: Button, Toggle, Slider, TextInput,
// ScrollView. `IsInteractable()` is false when the control or a fading
// group above it says so.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine::ui {

class Canvas;
class Graphic;

struct PointerData {
  Vec2 canvasPosition;  // canvas units of the canvas that was hit (y up)
  Vec2 pressPosition;   // where the press started
  Vec2 delta;           // since the previous event
  const Canvas* canvas = nullptr;
};

class Interactive : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool i) { interactable_ = i; }
  bool IsInteractable() const;  // this flag and every fading group above

  virtual bool TakesClicks() const { return false; }
  virtual bool TakesDrags() const { return false; }
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
  virtual void OnClick(const PointerData&) {}
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
  virtual bool pressed() const { return pressed_; }

 protected:
  friend class EventSystem;
  bool interactable_ = true;
  bool pressed_ = false;
};

class EventSystem {
 public:
  static EventSystem& Get();  // this thread's

  // The top-most tap-catching graphic under a screen point (nullptr: none).
  Graphic* Raycast(Vec2 screenPixels, const Canvas** canvasHit = nullptr);
  bool IsPointerOverUI(Vec2 screenPixels) { return Raycast(screenPixels) != nullptr; }

  // Feeds one pointer event (the input phase does this for every event).
  void HandlePointer(const PointerEvent& e);

  // Clicks that hit no UI, in display pixels.
  Event<Vec2> worldClick;
  // Presses that hit no UI (for drags of world objects).
  Event<Vec2> worldPress;

  float dragThreshold = 12;  // canvas units

  // Focus for text input: the control that receives typed text.
  Interactive* focused() const { return focused_.get(); }
  void SetFocused(Interactive* c) { focused_ = c; }

 private:
  EventSystem();
  Ref<Interactive> press_, drag_;
  Ref<Interactive> focused_;
  bool dragging_ = false;
  bool pressOnUI_ = false;
  bool worldPressed_ = false;
  PointerData data_;
  Vec2 pressScreen_;
};

// Runs every layout controller under each canvas (before drawing and hit tests).
void ApplyLayouts();

}  // namespace engine::ui

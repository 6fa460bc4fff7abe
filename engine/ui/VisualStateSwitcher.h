// Module: the visual-state switcher
//
// A VisualStateSwitcher holds named states; each state records, for UI
// objects under it, values of properties: shown or hidden, anchored
// position, size, scale, colour or opacity of a graphic, opacity of a fading
// group. Applying a state sets those values, at once or animated.
//
//   auto* vs = go->AddComponent<engine::ui::VisualStateSwitcher>();
//   vs->AddState("Hidden").Set(bar, VisualProperty::Active, false);
//   vs->AddState("Shown").Set(bar, VisualProperty::Active, true);
//   vs->SetState(1);
//
// Rules: applying the state already shown does nothing unless forced; a
// forced apply sets every value again at once (no animation); an unknown
// number or name is logged and changes nothing. With `animation.duration`
// > 0 a non-forced change tweens numeric values (booleans switch at the
// start when showing, at the end when hiding); onBeforeChange, onChanging
// (progress 0..1) and onChanged report it. Before any state is applied the
// current state is -1.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

namespace engine::ui {

enum class VisualProperty { Active, AnchoredPosition, SizeDelta, Scale, GraphicColor, GraphicAlpha, GroupAlpha };

using VisualValue = std::variant<bool, float, Vec2, Vec3, Color>;

struct VisualEntry {
  Ref<GameObject> target;
  VisualProperty property;
  VisualValue value;
};

class VisualState {
 public:
  explicit VisualState(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  VisualState& Set(GameObject* target, VisualProperty p, VisualValue v);
  const std::vector<VisualEntry>& entries() const { return entries_; }

 private:
  std::string name_;
  std::vector<VisualEntry> entries_;
};

class VisualStateSwitcher : public Component {
 public:
  struct Animation {
    float duration = 0;  // seconds; 0 = switch at once
    Ease ease = Ease::OutQuad;
    bool realTime = true;
  } animation;

  Event<int, int> onBeforeChange;  // (from, to)
  Event<float> onChanging;         // progress 0..1
  Event<int> onChanged;            // the state now shown

  // States
  VisualState& AddState(std::string name);
  int stateCount() const { return int(states_.size()); }
  VisualState* GetState(int index);
  int IndexOf(const std::string& name) const;  // -1 when none

  // Applying
  void SetState(int index, bool force = false);
  void SetState(const std::string& name, bool force = false);
  int currentState() const { return current_; }
  std::string currentStateName() const;
  bool isChanging() const { return changing_; }

 protected:
  void OnDestroy() override;

 private:
  void ApplyAtOnce(const VisualState& s);
  void Animate(int from, int to);
  std::vector<VisualState> states_;
  int current_ = -1;
  bool changing_ = false;
};

}  // namespace engine::ui

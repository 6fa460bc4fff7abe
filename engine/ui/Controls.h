// Module: UI controls
//
// Button: a click Event when tapped while interactable; its target graphic
// is tinted by state (normal, pressed, disabled). Toggle: flips `isOn` on a
// tap and shows its checkmark object while on. Slider: a value between min
// and max set by pressing or dragging along its rectangle; it drives a
// filled image and a handle if given. TextInput: takes typed text while
// focused (tapped), Backspace deletes, Return ends the edit.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Tints of a control's graphic by state (multiplied with its own colour).
struct ColorTint {
  Color normal = Color::White();
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.6f, 0.6f, 0.6f, 0.6f};
};

class Button : public Interactive {
 public:
  Event<> onClick;
  Graphic* targetGraphic() const { return target_.get(); }
  void SetTargetGraphic(Graphic* g) { target_ = g; }
  ColorTint& colors() { return tint_; }
  // The text shown on this button (first Text below it), "" when none.
  std::string label() const;
  void Click();  // as if tapped (when interactable)

  bool TakesClicks() const override { return true; }
  void OnClick(const PointerData&) override { Click(); }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<Graphic> target_;
  ColorTint tint_;
  Color base_ = Color::White();
  bool baseKnown_ = false;
};

class Toggle : public Interactive {
 public:
  Event<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);                  // raises onValueChanged when it changes
  void SetIsOnWithoutNotify(bool on);
  GameObject* checkmark() const { return checkmark_.get(); }
  void SetCheckmark(GameObject* go);

  bool TakesClicks() const override { return true; }
  void OnClick(const PointerData&) override { SetIsOn(!isOn_); }

 private:
  void Show();
  bool isOn_ = false;
  Ref<GameObject> checkmark_;
};

class Slider : public Interactive {
 public:
  enum class Direction { LeftToRight, BottomToTop };
  Event<float> onValueChanged;
  float value() const { return value_; }
  void SetValue(float v);  // clamped; raises onValueChanged when it changes
  void SetValueWithoutNotify(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetRange(float min, float max);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool w) { whole_ = w; }
  Direction direction() const { return dir_; }
  void SetDirection(Direction d) { dir_ = d; }
  float normalizedValue() const;
  // Visual parts: a filled image (its fill amount follows) and a handle
  // (its anchors follow), both optional.
  void SetFillImage(Image* img) { fill_ = img; }
  void SetHandle(RectTransform* handle) { handle_ = handle; }

  bool TakesClicks() const override { return true; }
  bool TakesDrags() const override { return true; }
  void OnPointerDown(const PointerData& p) override { SetFromPointer(p); }
  void OnDrag(const PointerData& p) override { SetFromPointer(p); }
  void OnBeginDrag(const PointerData& p) override { SetFromPointer(p); }

 private:
  void SetFromPointer(const PointerData& p);
  void Show();
  float Snap(float v) const;
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_ = false;
  Direction dir_ = Direction::LeftToRight;
  Ref<Image> fill_;
  Ref<RectTransform> handle_;
};

class TextInput : public Interactive {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  const std::string& text() const { return text_; }
  void SetText(std::string t);
  int characterLimit() const { return limit_; }
  void SetCharacterLimit(int n) { limit_ = n; }  // 0: none
  void SetTextComponent(Text* t) { textView_ = t; }
  void SetPlaceholder(Text* t) { placeholder_ = t; }
  bool isFocused() const;
  void Focus();
  void Unfocus();

  bool TakesClicks() const override { return true; }
  void OnClick(const PointerData&) override { Focus(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Typed(const std::string& s);
  void KeyPressed(Key k);
  void Show();
  std::string text_;
  int limit_ = 0;
  Ref<Text> textView_, placeholder_;
  EventToken typedToken_, keyToken_;
  bool wasFocused_ = false;
};

}  // namespace engine::ui

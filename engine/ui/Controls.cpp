#include "engine/ui/Controls.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Button

void Button::Awake() {
  if (!target_) target_ = GetComponent<Graphic>();
}

void Button::LateUpdate() {
  Graphic* g = target_.get();
  if (!g) return;
  if (!baseKnown_) base_ = g->color(), baseKnown_ = true;
  Color tint = !IsInteractable() ? tint_.disabled : pressed_ ? tint_.pressed : tint_.normal;
  g->SetColor(Mul(base_, tint));
}

std::string Button::label() const {
  auto* t = gameObject()->GetComponentInChildren<Text>();
  return t ? t->text() : std::string();
}

void Button::Click() {
  if (IsInteractable()) onClick.Raise();
}

// Toggle

void Toggle::SetCheckmark(GameObject* go) {
  checkmark_ = go;
  Show();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  Show();
  onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  Show();
}

void Toggle::Show() {
  if (checkmark_) checkmark_->SetActive(isOn_);
}

// Slider

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = std::max(min, max);
  SetValueWithoutNotify(value_);
}

float Slider::Snap(float v) const {
  v = math::Clamp(v, min_, max_);
  return whole_ ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Snap(v);
  if (v == value_) return;
  value_ = v;
  Show();
  onValueChanged.Raise(v);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Snap(v);
  Show();
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

void Slider::SetFromPointer(const PointerData& p) {
  Rect r = RectOf(gameObject())->canvasRect();
  float t = dir_ == Direction::LeftToRight ? (p.canvasPosition.x - r.x) / std::max(r.width, 1e-3f)
                                           : (p.canvasPosition.y - r.y) / std::max(r.height, 1e-3f);
  SetValue(min_ + math::Clamp01(t) * (max_ - min_));
}

void Slider::Show() {
  float t = normalizedValue();
  if (fill_) {
    fill_->SetType(Image::Type::Filled);
    fill_->SetFillMethod(dir_ == Direction::LeftToRight ? Image::FillMethod::Horizontal : Image::FillMethod::Vertical);
    fill_->SetFillAmount(t);
  }
  if (handle_) {
    Vec2 a = dir_ == Direction::LeftToRight ? Vec2{t, 0.5f} : Vec2{0.5f, t};
    handle_->SetAnchors(a, a);
  }
}

// TextInput

void TextInput::SetText(std::string t) {
  if (limit_ > 0 && int(t.size()) > limit_) t.resize(size_t(limit_));
  if (t == text_) return;
  text_ = std::move(t);
  Show();
  onValueChanged.Raise(text_);
}

bool TextInput::isFocused() const { return EventSystem::Get().focused() == this; }

void TextInput::Focus() {
  if (!IsInteractable()) return;
  EventSystem::Get().SetFocused(this);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::Unfocus() {
  if (isFocused()) EventSystem::Get().SetFocused(nullptr);
}

void TextInput::OnEnable() {
  typedToken_ = Input::textTyped().Add([this](const std::string& s) { Typed(s); });
  keyToken_ = Input::keyPressed().Add([this](Key k) { KeyPressed(k); });
  Show();
}

void TextInput::OnDisable() {
  Input::textTyped().Remove(typedToken_);
  Input::keyPressed().Remove(keyToken_);
  Unfocus();
}

void TextInput::LateUpdate() {
  // Focus may be taken away by a tap elsewhere: that ends the edit too.
  bool f = isFocused();
  if (wasFocused_ && !f) onEndEdit.Raise(text_);
  wasFocused_ = f;
}

void TextInput::Typed(const std::string& s) {
  if (!isFocused()) return;
  std::string next = text_ + s;
  if (limit_ > 0 && int(next.size()) > limit_) return;
  SetText(next);
}

void TextInput::KeyPressed(Key k) {
  if (!isFocused()) return;
  if (k == Key::Backspace && !text_.empty()) {
    std::string next = text_;
    // Remove one whole UTF-8 character.
    size_t i = next.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
    next.resize(i);
    SetText(next);
  } else if (k == Key::Return) {
    Unfocus();
    wasFocused_ = false;
    onEndEdit.Raise(text_);
  }
}

void TextInput::Show() {
  if (textView_) textView_->SetText(text_);
  if (placeholder_) placeholder_->gameObject()->SetActive(text_.empty());
}

}  // namespace engine::ui

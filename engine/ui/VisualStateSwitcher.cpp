#include "engine/ui/VisualStateSwitcher.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

VisualValue Read(GameObject* go, VisualProperty p) {
  switch (p) {
    case VisualProperty::Active: return go->activeSelf();
    case VisualProperty::AnchoredPosition: return RectOf(go)->anchoredPosition();
    case VisualProperty::SizeDelta: return RectOf(go)->sizeDelta();
    case VisualProperty::Scale: return go->transform()->localScale();
    case VisualProperty::GraphicColor: {
      auto* g = go->GetComponent<Graphic>();
      return g ? g->color() : Color::White();
    }
    case VisualProperty::GraphicAlpha: {
      auto* g = go->GetComponent<Graphic>();
      return g ? g->alpha() : 1.0f;
    }
    case VisualProperty::GroupAlpha: {
      auto* g = go->GetComponent<FadingGroup>();
      return g ? g->alpha() : 1.0f;
    }
  }
  return false;
}

void Write(GameObject* go, VisualProperty p, const VisualValue& v) {
  switch (p) {
    case VisualProperty::Active:
      if (auto* b = std::get_if<bool>(&v)) go->SetActive(*b);
      break;
    case VisualProperty::AnchoredPosition:
      if (auto* x = std::get_if<Vec2>(&v)) RectOf(go)->SetAnchoredPosition(*x);
      break;
    case VisualProperty::SizeDelta:
      if (auto* x = std::get_if<Vec2>(&v)) RectOf(go)->SetSizeDelta(*x);
      break;
    case VisualProperty::Scale:
      if (auto* x = std::get_if<Vec3>(&v)) go->transform()->SetLocalScale(*x);
      break;
    case VisualProperty::GraphicColor:
      if (auto* x = std::get_if<Color>(&v))
        if (auto* g = go->GetComponent<Graphic>()) g->SetColor(*x);
      break;
    case VisualProperty::GraphicAlpha:
      if (auto* x = std::get_if<float>(&v))
        if (auto* g = go->GetComponent<Graphic>()) g->SetAlpha(*x);
      break;
    case VisualProperty::GroupAlpha:
      if (auto* x = std::get_if<float>(&v))
        if (auto* g = go->GetComponent<FadingGroup>()) g->SetAlpha(*x);
      break;
  }
}

VisualValue Blend(const VisualValue& a, const VisualValue& b, float t) {
  if (a.index() != b.index()) return b;
  if (auto* x = std::get_if<float>(&a)) return math::Lerp(*x, std::get<float>(b), t);
  if (auto* x = std::get_if<Vec2>(&a)) return Vec2::Lerp(*x, std::get<Vec2>(b), t);
  if (auto* x = std::get_if<Vec3>(&a)) return Vec3::Lerp(*x, std::get<Vec3>(b), t);
  if (auto* x = std::get_if<Color>(&a)) return Color::Lerp(*x, std::get<Color>(b), t);
  return b;
}

}  // namespace

VisualState& VisualState::Set(GameObject* target, VisualProperty p, VisualValue v) {
  for (auto& e : entries_)
    if (e.target.get() == target && e.property == p) {
      e.value = std::move(v);
      return *this;
    }
  entries_.push_back({target, p, std::move(v)});
  return *this;
}

VisualState& VisualStateSwitcher::AddState(std::string name) {
  states_.emplace_back(std::move(name));
  return states_.back();
}

VisualState* VisualStateSwitcher::GetState(int i) {
  return i >= 0 && i < int(states_.size()) ? &states_[size_t(i)] : nullptr;
}

int VisualStateSwitcher::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name() == name) return int(i);
  return -1;
}

std::string VisualStateSwitcher::currentStateName() const {
  return current_ >= 0 && current_ < int(states_.size()) ? states_[size_t(current_)].name() : std::string();
}

void VisualStateSwitcher::SetState(const std::string& name, bool force) {
  int i = IndexOf(name);
  if (i < 0) {
    LogWarning("VisualStateSwitcher: no state named " + name + " on " + gameObject()->name());
    return;
  }
  SetState(i, force);
}

void VisualStateSwitcher::SetState(int index, bool force) {
  if (index < 0 || index >= int(states_.size())) {
    LogWarning("VisualStateSwitcher: no state " + std::to_string(index) + " on " + gameObject()->name());
    return;
  }
  if (index == current_ && !force) return;
  int from = current_;
  Tween::Kill(TweenId(static_cast<const void*>(this)));
  changing_ = false;
  onBeforeChange.Raise(from, index);
  current_ = index;
  if (force || animation.duration <= 0) {
    ApplyAtOnce(states_[size_t(index)]);
    onChanging.Raise(1.0f);
    onChanged.Raise(index);
    return;
  }
  Animate(from, index);
}

void VisualStateSwitcher::ApplyAtOnce(const VisualState& s) {
  for (const auto& e : s.entries())
    if (GameObject* go = e.target.get()) Write(go, e.property, e.value);
}

void VisualStateSwitcher::Animate(int /*from*/, int to) {
  struct Track {
    Ref<GameObject> go;
    VisualProperty p;
    VisualValue start, end;
  };
  auto tracks = std::make_shared<std::vector<Track>>();
  for (const auto& e : states_[size_t(to)].entries()) {
    GameObject* go = e.target.get();
    if (!go) continue;
    // Objects being shown appear at the start; hidden ones go at the end.
    if (e.property == VisualProperty::Active && std::get<bool>(e.value)) Write(go, e.property, e.value);
    tracks->push_back({go, e.property, Read(go, e.property), e.value});
  }
  changing_ = true;
  Ref<VisualStateSwitcher> self(this);
  Tween::Value(0, 1, animation.duration,
               [tracks, self](float t) {
                 for (auto& tr : *tracks)
                   if (tr.p != VisualProperty::Active && tr.go) Write(tr.go.get(), tr.p, Blend(tr.start, tr.end, t));
                 if (self) self->onChanging.Raise(t);
               })
      .SetEase(animation.ease)
      .SetUpdate(animation.realTime)
      .SetId(TweenId(static_cast<const void*>(this)))
      .OnComplete([tracks, self, to] {
        for (auto& tr : *tracks)
          if (tr.go) Write(tr.go.get(), tr.p, tr.end);
        if (self) {
          self->changing_ = false;
          self->onChanged.Raise(to);
        }
      });
}

void VisualStateSwitcher::OnDestroy() { Tween::Kill(TweenId(static_cast<const void*>(this))); }

}  // namespace engine::ui

#include "game/play/UiTweens.h"

#include "engine/core/GameObject.h"

namespace play_ui {

using engine::Ref;

void SetAnchoredY(engine::ui::RectTransform* rect, float y) {
  if (!rect) return;
  auto p = rect->anchoredPosition();
  rect->SetAnchoredPosition({p.x, y});
}

engine::Tweener TweenAnchoredY(engine::ui::RectTransform* rect, float y, float duration) {
  Ref<engine::ui::RectTransform> r(rect);
  return engine::Tween::To([r] { return r ? r->anchoredPosition().y : 0.0f; },
                           [r](float v) { SetAnchoredY(r.get(), v); }, y, duration)
      .SetTarget(rect->gameObject());
}

engine::Tweener TweenGroupAlpha(engine::ui::FadingGroup* group, float alpha, float duration) {
  Ref<engine::ui::FadingGroup> g(group);
  return engine::Tween::To([g] { return g ? g->alpha() : 0.0f; },
                           [g](float v) {
                             if (g) g->SetAlpha(v);
                           },
                           alpha, duration)
      .SetTarget(group->gameObject());
}

engine::Tweener TweenGraphicAlpha(engine::ui::Graphic* graphic, float alpha, float duration) {
  Ref<engine::ui::Graphic> g(graphic);
  return engine::Tween::To([g] { return g ? g->alpha() : 0.0f; },
                           [g](float v) {
                             if (g) g->SetAlpha(v);
                           },
                           alpha, duration)
      .SetTarget(graphic->gameObject());
}

}  // namespace play_ui

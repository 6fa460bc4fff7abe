// Tweens of UI rectangles and groups used by the level screens. Each tween
// has the rectangle's (or group's) object as its target, so it dies with it.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace play_ui {

// Moves the anchored y to `y`, keeping x.
engine::Tweener TweenAnchoredY(engine::ui::RectTransform* rect, float y, float duration);
void SetAnchoredY(engine::ui::RectTransform* rect, float y);
// Fades a group's opacity to `alpha`.
engine::Tweener TweenGroupAlpha(engine::ui::FadingGroup* group, float alpha, float duration);
// Fades a graphic's opacity to `alpha`.
engine::Tweener TweenGraphicAlpha(engine::ui::Graphic* graphic, float alpha, float duration);

}  // namespace play_ui

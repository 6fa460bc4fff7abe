#include "game/play/StarAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

void StarAnimator::Play(const std::string& clip) {
  int count = 0;
  if (clip == "animstar1")
    count = 1;
  else if (clip == "animstar2")
    count = 2;
  else if (clip == "animstar3")
    count = 3;
  if (count == 0) {
    engine::LogWarning("StarAnimator: no clip " + clip);
    return;
  }
  Stop();
  lastPlayed_ = clip;
  playing_ = true;
  const int generation = ++generation_;
  engine::Ref<StarAnimator> self(this);
  const int lit = std::min<int>(count, int(stars.size()));
  for (int i = 0; i < lit; ++i) {
    engine::ui::Image* star = stars[size_t(i)].get();
    if (!star) continue;
    engine::Transform* t = star->transform();
    t->SetLocalScale({0, 0, 1});
    star->SetColor(kLit);
    const bool last = i == lit - 1;
    engine::Tween::Custom([] {},
                          [t](float p) {
                            // Grows to 1.25 at 60 % of the pop, then settles at 1.
                            const float s =
                                p < 0.6f ? 1.25f * p / 0.6f : 1.25f - 0.25f * (p - 0.6f) / 0.4f;
                            t->SetLocalScale({s, s, 1});
                          },
                          kStarTime)
        .SetDelay(kStarGap * float(i))
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(star->gameObject())
        .OnComplete([self, generation, last] {
          if (!self || !last || self->generation_ != generation) return;
          self->playing_ = false;
          self->onFinished.Raise();
        });
  }
  if (lit == 0) {
    playing_ = false;
    onFinished.Raise();
  }
}

void StarAnimator::Stop() {
  ++generation_;
  playing_ = false;
  for (auto& star : stars)
    if (star) engine::Tween::Kill(star->gameObject());
}

/*
 * A colour layer's opacity is driven from clear to full and back by step, which onEnter schedules;
 * the visible scene is swapped at the midpoint, under full cover, and finish is called once the
 * duration has elapsed.
 */
#include "engine/render/TransitionFade.h"

#include <climits>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  return createRef<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
  if (!TransitionScene::init(duration, scene)) return false;
  color_ = color;
  return true;
}

void TransitionFade::onEnter() {
  TransitionScene::onEnter();
  inScene_->setVisible(false);
  layer_ = LayerColor::create(Color4B{color_, 0});
  if (!layer_) {
    hideOutShowIn();
    finish();
    return;
  }
  addChild(layer_, INT_MAX);
  elapsed_ = 0.f;
  swapped_ = false;
  // Driven by the scheduler's dt, so a manual clock steps it exactly.
  schedule([this](float dt) { step(dt); }, "TransitionFade");
}

void TransitionFade::step(float dt) {
  elapsed_ += dt;
  const float duration = getDuration();
  const float t = duration > 0.f ? elapsed_ / duration : 1.f;
  // One long dt may jump past the midpoint, even to the end; the swap still happens, once, before
  // finish.
  if (!swapped_ && t >= 0.5f) {
    hideOutShowIn();
    swapped_ = true;
  }
  // Rises, then falls: t = 0.25 and t = 0.75 both give 0.5, opacity 128; an overshoot to 1.2 gives
  // -0.4, clamped to 0.
  const float cover = t < 0.5f ? t * 2.f : 2.f - t * 2.f;
  const float clamped = cover < 0.f ? 0.f : (cover > 1.f ? 1.f : cover);
  if (layer_) layer_->setOpacity(static_cast<std::uint8_t>(clamped * 255.f + 0.5f));
  if (t >= 1.f) {
    unschedule("TransitionFade");
    finish();
  }
}

void TransitionFade::onExit() {
  // Also covers an exit before the fade has ended.
  unschedule("TransitionFade");
  TransitionScene::onExit();
  if (layer_) {
    removeChild(layer_, true);
    layer_ = nullptr;
  }
}

}  // namespace engine

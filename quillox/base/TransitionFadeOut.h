#pragma once

#include "engine/base/Color.h"
#include "engine/core/TransitionScene.h"

namespace engine {
class LayerColor;
}

namespace quillox {

// Fades the outgoing scene into a plain colour over the duration, holds the colour for the
// delay, then cuts to the incoming scene at once (no fade back out of the colour).
class TransitionFadeOut : public engine::TransitionScene {
 public:
  TransitionFadeOut() = default;
  static TransitionFadeOut* create(float duration, float delay, engine::Scene* scene,
                                   const engine::Color3B& color);
  static TransitionFadeOut* create(float duration, engine::Scene* scene,
                                   const engine::Color3B& color);
  bool init(float duration, float delay, engine::Scene* scene, const engine::Color3B& color);

  float getDelay() const { return delay_; }
  const engine::Color4B& getColor() const { return color_; }

  void onEnter() override;

 private:
  float delay_ = 0.f;
  // The given colour with alpha 0: the layer fades in from nothing.
  engine::Color4B color_;
};

}  // namespace quillox

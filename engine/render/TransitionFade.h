#pragma once

#include "engine/base/Color.h"
#include "engine/core/TransitionScene.h"

namespace engine {

class LayerColor;

// Fades the outgoing scene into a colour over the first half of the duration, then the colour
// out to the incoming scene over the second half.
class TransitionFade : public TransitionScene {
 public:
  TransitionFade() = default;
  static TransitionFade* create(float duration, Scene* scene,
                                const Color3B& color = Color3B::BLACK);
  bool init(float duration, Scene* scene, const Color3B& color);

  void onEnter() override;
  void onExit() override;

 private:
  void step(float dt);

  float elapsed_ = 0.f;
  bool swapped_ = false;
  Color3B color_;
  // A child of the transition while it runs.
  LayerColor* layer_ = nullptr;
};

}  // namespace engine

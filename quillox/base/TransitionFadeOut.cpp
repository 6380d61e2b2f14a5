/*
 * When the transition enters, it covers both scenes with a transparent colour layer and runs one
 * action sequence on it: fade in, hold, swap the scenes and finish, remove the layer. The swap
 * happens behind the opaque colour, so the change of scenes is not seen until the layer goes.
 */
#include "quillox/base/TransitionFadeOut.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/render/LayerColor.h"

namespace quillox {

namespace {
// Above both scenes, which the transition draws before its own children.
constexpr int COLOR_LAYER_Z_ORDER = 2;
}  // namespace

TransitionFadeOut* TransitionFadeOut::create(float duration, float delay, engine::Scene* scene,
                                             const engine::Color3B& color) {
  return engine::createRef<TransitionFadeOut>(duration, delay, scene, color);
}

TransitionFadeOut* TransitionFadeOut::create(float duration, engine::Scene* scene,
                                             const engine::Color3B& color) {
  return engine::createRef<TransitionFadeOut>(duration, 0.f, scene, color);
}

bool TransitionFadeOut::init(float duration, float delay, engine::Scene* scene,
                             const engine::Color3B& color) {
  if (!engine::TransitionScene::init(duration, scene)) return false;
  // A negative delay counts as no hold.
  delay_ = delay < 0.f ? 0.f : delay;
  color_ = engine::Color4B{color.r, color.g, color.b, 0};
  return true;
}

void TransitionFadeOut::onEnter() {
  engine::TransitionScene::onEnter();
  // Hidden until the swap, so that only the outgoing scene shows through the layer as it fades in.
  inScene_->setVisible(false);

  auto* layer = engine::LayerColor::create(color_);
  if (!layer) {
    // Without a layer no sequence would ever end the transition, so it cuts to the new scene at
    // once.
    hideOutShowIn();
    finish();
    return;
  }
  addChild(layer, COLOR_LAYER_Z_ORDER);
  // With a duration of 0.5 and a delay of 0.2 the swap comes after 0.7 s.
  layer->runAction(engine::Sequence::create(engine::FadeIn::create(duration_),
                                            engine::DelayTime::create(delay_),
                                            engine::CallFunc::create([this] {
                                              hideOutShowIn();
                                              finish();
                                            }),
                                            engine::RemoveSelf::create()));
}

}  // namespace quillox

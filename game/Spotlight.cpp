/*
 * Builds a window-sized dark layer inside an inverted clipping node, so the dark shows everywhere
 * except where the stencil draws. The stencil starts with no shapes, so the whole window is dark
 * until addHole gives it some.
 */
#include "game/Spotlight.h"

#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"

namespace {
// Alpha 204 of 255 is 80% opaque, so the scene still shows faintly.
constexpr engine::Color4B SPOTLIGHT_DARK{0, 0, 0, 204};
}  // namespace

engine::ClippingNode* Spotlight::create() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  auto* stencil = engine::Node::create();
  stencil->setAnchorPoint({0.f, 0.f});
  stencil->setPosition(0.f, 0.f);
  stencil->setContentSize(win);
  auto* clipping = engine::ClippingNode::create(stencil);
  clipping->setAnchorPoint({0.5f, 0.5f});
  clipping->setPosition(win.width / 2.f, win.height / 2.f);
  clipping->setContentSize(win);
  clipping->setInverted(true);
  // Only texels that show cut the hole: a round picture cuts a round hole.
  clipping->setAlphaThreshold(0.f);
  clipping->addChild(engine::LayerColor::create(SPOTLIGHT_DARK, win.width, win.height));
  return clipping;
}

void Spotlight::addHole(engine::ClippingNode* spotlight, engine::Node* shape) {
  spotlight->getStencil()->addChild(shape);
}

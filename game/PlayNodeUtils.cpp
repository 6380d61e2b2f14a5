/*
 * Builds a picture frame from up to two solid layers centred on one node, each larger than the
 * picture by its width on every side.
 */
#include "game/PlayNodeUtils.h"

#include "engine/core/Node.h"
#include "engine/render/LayerColor.h"

namespace play {

engine::Node* thumbnailBorder(const engine::Size& size, int whiteWidth, int blackWidth) {
  auto* frame = engine::Node::create();
  frame->setCascadeOpacityEnabled(true);
  frame->setAnchorPoint({0.5f, 0.5f});
  frame->setPosition(size.width / 2.f, size.height / 2.f);
  frame->setContentSize(size);
  auto ring = [&](int width, const engine::Color4B& color, int z) {
    auto* layer =
        engine::LayerColor::create(color, size.width + 2.f * width, size.height + 2.f * width);
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(size.width / 2.f, size.height / 2.f);
    frame->addChild(layer, z);
  };
  // The wider layer goes behind, or it would cover the narrower: white 4 and black 8 put white at
  // 1 over black at 0, while white 8 and black 4 put white at -1.
  if (whiteWidth > 0) ring(whiteWidth, {255, 255, 255, 255}, blackWidth < whiteWidth ? -1 : 1);
  if (blackWidth > 0) ring(blackWidth, {0, 0, 0, 255}, 0);
  return frame;
}

}  // namespace play

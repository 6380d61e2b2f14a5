#include "game/PlayNodeUtils.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/Widget.h"

namespace play {

engine::Rect worldBox(const engine::Node* node, float scaleX, float scaleY) {
  engine::Vec2 p = node->getPosition();
  const engine::Size& s = node->getContentSize();
  if (node->isRunning() && node->getParent()) p = node->getParent()->convertToWorldSpace(p);
  p = p - node->getAnchorPointInPoints();
  const engine::Vec2 c{p.x + s.width * 0.5f, p.y + s.height * 0.5f};
  const engine::Size scaled{s.width * scaleX, s.height * scaleY};
  return {c.x - scaled.width * 0.5f, c.y - scaled.height * 0.5f, scaled.width, scaled.height};
}

bool hasVisibleParents(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

bool isTouchInside(const engine::Node* node, const engine::Touch* touch) {
  return worldBox(node).containsPoint(touch->getLocation());
}

float degree(const engine::Vec2& from, const engine::Vec2& to) {
  return std::atan2(to.x - from.x, to.y - from.y) * 57.29578f;
}

engine::Node* zeroSize(engine::Node* node) {
  node->setAnchorPoint({0.f, 0.f});
  node->setPosition(0.f, 0.f);
  node->setContentSize({0.f, 0.f});
  return node;
}

engine::Node* backgroundNode(const engine::Node* node, const engine::Color4B& color) {
  auto* layer = engine::LayerColor::create(color, node->getContentSize().width,
                                           node->getContentSize().height);
  layer->setIgnoreAnchorPointForPosition(false);
  layer->setAnchorPoint({0.f, 0.f});
  layer->setPosition(0.f, 0.f);
  return layer;
}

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
  if (whiteWidth > 0) ring(whiteWidth, {255, 255, 255, 255}, blackWidth < whiteWidth ? -1 : 1);
  if (blackWidth > 0) ring(blackWidth, {0, 0, 0, 255}, 0);
  return frame;
}

engine::ui::Widget* touchNode(const engine::Color4B& color) {
  auto* widget = engine::ui::Widget::create();
  widget->setAnchorPoint({0.f, 0.f});
  widget->setPosition(0.f, 0.f);
  widget->setContentSize(engine::Director::getInstance()->getWinSize());
  widget->setTouchEnabled(true);
  if (color.a > 0) {
    const engine::Size& size = widget->getContentSize();
    widget->addChild(engine::LayerColor::create(color, size.width, size.height));
  }
  return widget;
}

engine::Node* swallowMultiTouchNode() {
  auto* node = zeroSize(engine::Node::create());
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) { return touch->getId() > 0; };
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  return node;
}

}  // namespace play

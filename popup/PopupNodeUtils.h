#pragma once

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

// Stand-ins for the toolkit's node utilities until they land; same names and meaning.
namespace PopupNodeUtils {

inline bool hasVisibleParents(const engine::Node* node) {
  for (const engine::Node* n = node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

inline engine::Node* createWinSizeNode(engine::Node* node) {
  node->setAnchorPoint(engine::Vec2{0.f, 0.f});
  node->setPosition(engine::Vec2{0.f, 0.f});
  node->setContentSize(engine::Director::getInstance()->getWinSize());
  return node;
}

inline void recursiveCascadeOpacityEnabled(engine::Node* node, bool enabled) {
  if (!node) return;
  node->setCascadeOpacityEnabled(enabled);
  for (engine::Node* child : node->getChildren()) recursiveCascadeOpacityEnabled(child, enabled);
}

// A full-window widget that swallows every touch reaching it.
inline engine::ui::Widget* createTouchNode() {
  auto* widget = engine::ui::Widget::create();
  widget->setAnchorPoint(engine::Vec2{0.f, 0.f});
  widget->setPosition(engine::Vec2{0.f, 0.f});
  widget->setContentSize(engine::Director::getInstance()->getWinSize());
  widget->setTouchEnabled(true);
  return widget;
}

}  // namespace PopupNodeUtils

#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Touch;
namespace ui {
class Widget;
}
}  // namespace engine

// The few node measurements puzzle play needs, kept here only until the toolkit's node
// utilities are in place; they follow the same rules so that the switch changes nothing.
namespace play {

// The node's content box at world position, its own scale and rotation ignored, scaled about
// its centre by the factors.
engine::Rect worldBox(const engine::Node* node, float scaleX = 1.f, float scaleY = 1.f);
// False when the node or an ancestor is hidden (true for null).
bool hasVisibleParents(const engine::Node* node);
bool isTouchInside(const engine::Node* node, const engine::Touch* touch);
// 0 straight up, 90 right, −90 left, ±180 down.
float degree(const engine::Vec2& from, const engine::Vec2& to);
// Sets anchor (0, 0), position (0, 0) and size (0, 0); returns the node.
engine::Node* zeroSize(engine::Node* node);
// A colour layer of the node's size at its origin.
engine::Node* backgroundNode(const engine::Node* node, const engine::Color4B& color);
// The white and black frame behind a puzzle picture of that size: the larger layer behind.
engine::Node* thumbnailBorder(const engine::Size& size, int whiteWidth, int blackWidth);

// A full-window widget that swallows every touch reaching it (with a colour layer when the
// colour is not fully transparent).
engine::ui::Widget* touchNode(const engine::Color4B& color = {0, 0, 0, 0});
// Takes every finger but the first away from the nodes drawn under it.
engine::Node* swallowMultiTouchNode();

}  // namespace play

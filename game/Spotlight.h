#pragma once

namespace engine {
class ClippingNode;
class Node;
}  // namespace engine

// The darkened screen of the tutorial and the how-to-play picture: a window-sized dark layer
// with holes wherever something is added to the stencil (a focus circle, a solid rectangle).
// Its node space is the window's, so holes are placed in world points.
class Spotlight {
 public:
  static engine::ClippingNode* create();
  // Adds a hole-cutting shape to a spotlight made by create.
  static void addHole(engine::ClippingNode* spotlight, engine::Node* shape);
};

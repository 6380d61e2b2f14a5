#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class QXActionHelper {
 public:
  // Puts the node at `from` and moves it to `to` over `duration` seconds; first stops every
  // action of the node when `stopAllActions`.
  static void runMoveAction(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                            float duration, bool stopAllActions);
};

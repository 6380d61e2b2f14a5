#pragma once

#include "engine/core/Node.h"

namespace engine {

// The root of a displayed tree. Its content size is the Director's design window size.
class Scene : public Node {
 public:
  Scene() = default;
  static Scene* create();
  bool init() override;

 protected:
};

}  // namespace engine

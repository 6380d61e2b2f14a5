/*
 * Creates scenes and sizes them once, during init.
 */
#include "engine/core/Scene.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createRef<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  // Read only here, so the class doesn't follow later window size changes.
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace engine

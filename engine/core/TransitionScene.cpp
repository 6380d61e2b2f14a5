#include "engine/core/TransitionScene.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
  return createRef<TransitionScene>(duration, incoming);
}

bool TransitionScene::init(float duration, Scene* incoming) {
  if (!incoming || !Scene::init()) return false;
  Scene* running = Director::getInstance()->getRunningScene();
  if (incoming == running || incoming == this) return false;
  duration_ = duration < 0.f ? 0.f : duration;
  inScene_ = incoming;
  // The first scene may come through a transition too: it then changes from an empty one.
  outScene_ = running ? running : Scene::create();
  return outScene_ != nullptr;
}

void TransitionScene::finish() {
  Director* director = Director::getInstance();
  // Only the transition on screen hands over; a second finish() asks for nothing new.
  if (director->getRunningScene() != this) return;
  inScene_->setVisible(true);
  outScene_->setVisible(false);
  director->replaceScene(inScene_);
}

void TransitionScene::hideOutShowIn() {
  inScene_->setVisible(true);
  outScene_->setVisible(false);
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform,
                            std::uint32_t parentFlags) {
  if (!isVisible()) return;
  Scene* below = inSceneOnTop_ ? outScene_.get() : inScene_.get();
  Scene* above = inSceneOnTop_ ? inScene_.get() : outScene_.get();
  below->visit(renderer, parentTransform, parentFlags);
  above->visit(renderer, parentTransform, parentFlags);
  // The transition's own children (a colour layer, say) cover both scenes.
  Scene::visit(renderer, parentTransform, parentFlags);
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  outScene_->onExitTransitionDidStart();
  if (!inScene_->isRunning()) inScene_->onEnter();
}

void TransitionScene::onExit() {
  Scene::onExit();
  if (outScene_->isRunning()) outScene_->onExit();
  if (inScene_->isRunning()) inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (Director::getInstance()->isSendCleanupToScene()) outScene_->cleanup();
}

}  // namespace engine

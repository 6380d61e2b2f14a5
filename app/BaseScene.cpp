/*
 * Routes application and key events to virtual handlers, so a subclass reacts by overriding them
 * and need not register its own listeners. init binds the listeners to the scene and adds the
 * hidden node behind the touch lock. cleanup and the destructor both undo the bindings through
 * removeListeners, which other nodes such as the banner view call as well.
 */
#include "app/BaseScene.h"

#include "app/SaveProblemNotice.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "gift/GiftManager.h"
#include "popup/PopupManager.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/ads/AdsHelper.h"

void removeListeners(engine::Ref* target) {
  if (!target) return;
  // A target that is no node has no dispatcher to leave, but it still goes through the registries
  // below.
  if (auto* node = dynamic_cast<engine::Node*>(target))
    if (engine::EventDispatcher* dispatcher = node->getEventDispatcher())
      dispatcher->removeEventListenersForTarget(node, false);
  if (AdsEventDispatcher* ads = AdsHelper::getInstance()->getEventDispatcher())
    ads->removeListener(target);
  if (PopupManager* popups = PopupManager::peekInstance()) popups->removeListener(target);
  GiftManager::removeListener(target);
}

void BaseScene::onEnter() {
  engine::Scene::onEnter();
  SaveProblemNotice::showIfPending(this);
}

bool BaseScene::init() {
  if (!engine::Scene::init()) return false;
  auto* dispatcher = getEventDispatcher();

  dispatcher->addEventListenerWithSceneGraphPriority(
      engine::EventListenerCustom::create(
          QXDirector::EVENT_ENTER_BACKGROUND,
          [this](engine::EventCustom*) { onApplicationEnterBackground(); }),
      this);
  dispatcher->addEventListenerWithSceneGraphPriority(
      engine::EventListenerCustom::create(
          QXDirector::EVENT_ENTER_FOREGROUND,
          [this](engine::EventCustom*) { onApplicationEnterForeground(); }),
      this);

  auto* keyboard = engine::EventListenerKeyboard::create();
  keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) onBackKeyReleased();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

  touchLockNode_ = engine::Node::create();
  touchLockNode_->setVisible(false);
  addChild(touchLockNode_, TOUCH_LOCK_Z_ORDER);
  auto* lock = engine::EventListenerTouchOneByOne::create();
  lock->setSwallowTouches(true);
  engine::Node* lockNode = touchLockNode_;
  // Returning false leaves the touch unclaimed, so swallowing has no effect while the node is
  // hidden. Showing or hiding the node is therefore the whole lock, with no listener to add or
  // remove.
  lock->onTouchBegan = [lockNode](engine::Touch*, engine::Event*) { return lockNode->isVisible(); };
  dispatcher->addEventListenerWithSceneGraphPriority(lock, touchLockNode_);
  return true;
}

// The manager answers true when the key is not to be acted on, so the result is turned round for
// the overrides, which go on only when they get true.
bool BaseScene::onBackKeyReleased() { return !SceneManager::onBackKeyReleased(); }

void BaseScene::setSceneTouchLocked(bool locked) {
  if (touchLockNode_) touchLockNode_->setVisible(locked);
}

bool BaseScene::isSceneTouchLocked() const { return touchLockNode_ && touchLockNode_->isVisible(); }

void BaseScene::replaceScene(SceneType type) { SceneManager::getInstance()->replace(type); }

void BaseScene::cleanup() {
  removeListeners(this);
  engine::Scene::cleanup();
}

// Covers a scene destroyed without cleanup; after a cleanup this second pass finds nothing of the
// scene left to remove.
BaseScene::~BaseScene() { removeListeners(this); }

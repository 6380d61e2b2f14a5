/*
 * Builds a window-sized modal node from a background and a content view, then listens for touches
 * and the back key. Touch handlers and the dismiss listener run while a temporary reference holds
 * the popup, since they may remove it from its parent. Fades count themselves in touchLockActions_
 * and unlock the screen at the end of their action sequence; onExit does the same for actions cut
 * short.
 */
#include "popup/QXBasePopup.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/ui/Layout.h"
#include "quillox/base/QXDirector.h"
#include "quillox/ui/QXNodeUtils.h"

QXBasePopup::QXBasePopup() {
  setAnchorPoint(engine::Vec2{0.f, 0.f});
  setPosition(engine::Vec2{0.f, 0.f});
  setContentSize(engine::Director::getInstance()->getWinSize());
}

bool QXBasePopup::init() {
  if (!engine::Node::init()) return false;
  // These are virtual calls made from init rather than the constructor, where a subclass's
  // overrides would not yet run.
  initBackgroundView();
  initContentView();

  auto* dispatcher = getEventDispatcher();
  auto* keyboard = engine::EventListenerKeyboard::create();
  keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) onBackKeyReleased();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
    // A popup inside a hidden layer lets the touch through to what is shown.
    if (!QXNodeUtils::hasVisibleParents(this)) return false;
    // onTouch may drop the last other reference to the popup; without this one, the rest of the
    // callback would run on a deleted object.
    engine::RefPtr<QXBasePopup> keep(this);
    onTouch(this, t, QXTouchEventType::BEGAN);
    return true;
  };
  touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
    engine::RefPtr<QXBasePopup> keep(this);
    onTouch(this, t, QXTouchEventType::ENDED);
  };
  dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
  return true;
}

void QXBasePopup::initBackgroundView() {
  auto* view = engine::ui::Layout::create();
  view->setAnchorPoint(engine::Vec2{0.f, 0.f});
  view->setPosition(engine::Vec2{0.f, 0.f});
  view->setContentSize(engine::Director::getInstance()->getWinSize());
  addChild(view, -1);
  backgroundView_ = view;
}

void QXBasePopup::initContentView() {
  engine::Node* view = QXNodeUtils::createWinSizeNode(engine::Node::create());
  addChild(view, 1);
  contentView_ = view;
}

namespace {

void addWithTag(engine::Node* parent, engine::Node* child, int zOrder, int tag) {
  // A null child is ignored, which SettingPopup relies on when a toggle could not be created.
  if (!parent || !child) return;
  const int own = child->getTag();
  parent->addChild(child, zOrder, own != engine::Node::INVALID_TAG ? own : tag);
}

}  // namespace

void QXBasePopup::addBackgroundChild(engine::Node* child, int zOrder, int tag) {
  addWithTag(backgroundView_, child, zOrder, tag);
}

void QXBasePopup::addContentChild(engine::Node* child, int zOrder, int tag) {
  addWithTag(contentView_, child, zOrder, tag);
}

void QXBasePopup::dismiss() {
  engine::RefPtr<QXBasePopup> keep(this);
  if (onDismissListener_) {
    // A copy is called, so a listener that replaces onDismissListener_ does not destroy the
    // function it is running in.
    DismissListener listener = onDismissListener_;
    listener(this);
  }
  removeFromParent();
}

void QXBasePopup::lockScreenTouchForAction() {
  ++touchLockActions_;
  QXDirector::getInstance()->setScreenTouchLocked(true);
}

void QXBasePopup::releaseScreenTouchForAction() {
  if (touchLockActions_ > 0) --touchLockActions_;
  QXDirector::getInstance()->setScreenTouchLocked(false);
}

void QXBasePopup::runBackgroundFadeAction(const Callback& onFinished, float duration,
                                          float fromOpacity, float toOpacity) {
  // Without a background view there is nothing to fade: onFinished runs at once, before this call
  // returns, and no lock is taken.
  if (!backgroundView_) {
    if (onFinished) onFinished();
    return;
  }
  QXNodeUtils::recursiveCascadeOpacityEnabled(backgroundView_, true);
  lockScreenTouchForAction();
  auto clamp = [](float opacity) {
    // Limits the value before the cast, as a float outside the byte's range has no defined
    // conversion: -20 becomes 0, 300 becomes 255, and 127.9 is cut to 127.
    return static_cast<std::uint8_t>(opacity < 0.f ? 0.f : opacity > 255.f ? 255.f : opacity);
  };
  backgroundView_->setOpacity(clamp(fromOpacity));
  backgroundView_->runAction(
      engine::Sequence::create(engine::FadeTo::create(duration, clamp(toOpacity)),
                               engine::CallFunc::create([this, onFinished] {
                                 engine::RefPtr<QXBasePopup> keep(this);
                                 // The unlock comes before onFinished, so a callback that starts
                                 // another locking action keeps its new lock.
                                 releaseScreenTouchForAction();
                                 if (onFinished) onFinished();
                               })));
}

void QXBasePopup::runBackgroundFadeInAction(const Callback& onFinished, float duration) {
  runBackgroundFadeAction(onFinished, duration, 0.f, 255.f);
}

void QXBasePopup::runBackgroundFadeOutAction(const Callback& onFinished, float duration) {
  runBackgroundFadeAction(onFinished, duration, 255.f, 0.f);
}

void QXBasePopup::onExit() {
  // Leaving mid-fade or mid-slide drops the action that would have unlocked the screen.
  if (touchLockActions_ > 0) {
    // The lock is a single flag, so one unlock is enough however many actions were counted.
    // Zeroing the count keeps a second onExit from unlocking a screen that someone else has locked
    // since.
    touchLockActions_ = 0;
    QXDirector::getInstance()->setScreenTouchLocked(false);
  }
  engine::Node::onExit();
}

/*
 * Lays a window-sized node over the game and decides for each touch whether it passes through the
 * focus box or stops here.
 */
#include "game/TutorialView.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "quillox/ui/QXNodeUtils.h"

TutorialView* TutorialView::create(const TutorialConfig& config) {
  return engine::createRef<TutorialView>(config);
}

bool TutorialView::init(const TutorialConfig& config) {
  if (!Node::init()) return false;
  config_ = config;
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  setAnchorPoint({0.5f, 0.5f});
  setPosition(win.width / 2.f, win.height / 2.f);
  setContentSize(win);
  initFocusBox();
  return true;
}

void TutorialView::initFocusBox() {
  // An explicit rectangle wins over the node. The node's box is measured once, so the focus does
  // not follow a node that moves later.
  if (config_.focusRect == engine::Rect::ZERO && config_.focusNode)
    config_.focusRect = QXNodeUtils::getBoundingBoxInWorld(config_.focusNode, 1.f, 1.f);
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    if (!QXNodeUtils::hasVisibleParents(this)) return false;
    // A listener may drop the last reference to this view, and the lambda still uses its members.
    engine::RefPtr<TutorialView> keepAlive(this);
    if (config_.focusRect != engine::Rect::ZERO &&
        config_.focusRect.containsPoint(touch->getLocation())) {
      if (onFocusBoxTouchListener_) onFocusBoxTouchListener_(this);
      // False leaves the touch unclaimed, so it reaches the listeners below; true claims it, and
      // swallowing then keeps it from them.
      return false;
    }
    if (onTouchListener_) onTouchListener_(this);
    return true;
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void TutorialView::addDumpInfo(engine::ValueMap& info) const {
  Node::addDumpInfo(info);
  const engine::Rect& r = config_.focusRect;
  info["focus"] =
      engine::Value(engine::ValueVector{engine::Value(r.origin.x), engine::Value(r.origin.y),
                                        engine::Value(r.size.width), engine::Value(r.size.height)});
}

/*
 * Turns raw touches into highlight changes, phase reports and clicks. While touch is enabled, a
 * one-by-one listener feeds the four touch handlers; a claimed touch then updates the highlight,
 * goes to the nearest ancestor widget, and last runs an overridable step that calls the stored
 * callbacks. The highlight is also the channel through which an ancestor ends a press: later
 * phases compare it with the value the widget itself last set.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() {
  // The dispatcher drops listeners of destroyed nodes itself; this only keeps the callbacks,
  // which point at this widget, from outliving it inside a listener someone else retains.
  if (touchListener_) {
    touchListener_->onTouchBegan = nullptr;
    touchListener_->onTouchMoved = nullptr;
    touchListener_->onTouchEnded = nullptr;
    touchListener_->onTouchCancelled = nullptr;
  }
}

Widget* Widget::create() { return createRef<Widget>(); }

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  return true;
}

// ---- state ----------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
  // An unchanged value returns early, so the look hooks run only on a real change.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  updatePressState();
}

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  if (enabled)
    registerTouchListener();
  else
    unregisterTouchListener();
}

void Widget::setSwallowTouches(bool swallow) {
  // Stored as well as passed on, because a listener registered later takes its setting from this
  // field.
  swallowTouches_ = swallow;
  if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  updatePressState();
}

// Disabled wins over highlighted: a pressed widget that gets disabled shows the disabled look, and
// enabling it while still highlighted brings the pressed look back.
void Widget::updatePressState() {
  if (!enabled_)
    onPressStateChangedToDisabled();
  else if (highlighted_)
    onPressStateChangedToPressed();
  else
    onPressStateChangedToNormal();
}

void Widget::registerTouchListener() {
  // Both setTouchEnabled and onEnter come here, so a listener that is still registered must not be
  // added a second time.
  if (touchListener_ && touchListener_->isRegistered()) return;
  // A fresh listener each time: the old one may have been dropped by a cleanup with claims of
  // its own.
  touchListener_ = EventListenerTouchOneByOne::create();
  touchListener_->setSwallowTouches(swallowTouches_);
  touchListener_->onTouchBegan = [this](Touch* touch, Event* event) {
    return onTouchBegan(touch, event);
  };
  touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) {
    onTouchCancelled(touch, event);
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void Widget::unregisterTouchListener() {
  if (!touchListener_) return;
  getEventDispatcher()->removeEventListener(touchListener_);
  touchListener_ = nullptr;
  touching_ = false;
}

void Widget::onEnter() {
  // A cleanup (removal from a parent) drops the node's listeners; a touch-enabled widget that
  // is added again listens again.
  if (touchEnabled_) registerTouchListener();
  Node::onEnter();
}

void Widget::addDumpInfo(ValueMap& info) const {
  Node::addDumpInfo(info);
  info["enabled"] = Value(enabled_);
  info["touchEnabled"] = Value(touchEnabled_);
}

void Widget::onExit() {
  touching_ = false;
  setHighlighted(false);
  Node::onExit();
}

void Widget::setLayoutParameter(const LinearLayoutParameter& parameter) {
  layoutParameter_ = parameter;
  // Only a direct Layout parent is asked to lay out again. Without a parent the cast yields null
  // and the parameter is just stored.
  if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

void Widget::onSizeChanged() {
  if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

// ---- hit tests ----------------------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
  const Size& size = getContentSize();
  // A widget without area cannot be hit, not even at its origin.
  if (size.width <= 0.f || size.height <= 0.f) return false;
  // In node space the rectangle starts at 0,0 whatever the anchor point is, so no anchor offset is
  // needed.
  const Vec2 local = convertToNodeSpace(worldPoint);
  return Rect{0.f, 0.f, size.width, size.height}.containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
  // Starts at the parent, so the widget's own clipping plays no part. Plain nodes in between are
  // stepped over, and one clipping ancestor that misses the point is enough to refuse it.
  for (Node* node = getParent(); node; node = node->getParent()) {
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget && widget->isClippingChildren() && !widget->hitTest(worldPoint)) return false;
  }
  return true;
}

bool Widget::isAncestorsVisible() const {
  for (const Node* node = this; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

Widget* Widget::getWidgetParent() const {
  for (Node* node = getParent(); node; node = node->getParent())
    if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
  return nullptr;
}

float Widget::distanceInInches(const Vec2& a, const Vec2& b) {
  // Without a view the scale is 1 and the density 160, so points 7 apart on one axis give 7 / 160
  // = 0.04375 inch, exactly MOVE_THRESHOLD_INCHES.
  float scaleX = 1.f, scaleY = 1.f, dpi = 160.f;
  if (GLView* view = Director::getInstance()->getOpenGLView()) {
    scaleX = view->getScaleX();
    scaleY = view->getScaleY();
    if (view->getDpi() > 0.f) dpi = view->getDpi();
  }
  const float dx = (a.x - b.x) * scaleX / dpi;
  const float dy = (a.y - b.y) * scaleY / dpi;
  return std::sqrt(dx * dx + dy * dy);
}

// ---- touch ----------------------------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch, Event* event) {
  (void)event;
  const Vec2 location = touch->getLocation();
  const bool hit = enabled_ && isAncestorsVisible() && hitTest(location) &&
                   isClippingParentContainsPoint(location);
  // A refused touch leaves the positions and flags of the previous touch as they were.
  if (!hit) return false;
  RefPtr<Widget> keep(this);
  touchBeganPosition_ = location;
  touchMovePosition_ = location;
  touching_ = true;
  pressCancelled_ = false;
  // Set before propagation, so that an ancestor clearing the highlight from its intercept hook
  // leaves a mismatch for the next phase to notice.
  ownHighlight_ = true;
  setHighlighted(true);
  if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
  pushDownEvent();
  return true;
}

// Must run before ownHighlight_ is worked out anew. If an ancestor cleared the highlight,
// ownHighlight_ is true and highlighted_ false, and the press is cancelled. If the finger merely
// slid off, both are false and it may still come back.
void Widget::checkPressCancelled() {
  if (touching_ && ownHighlight_ && !highlighted_) pressCancelled_ = true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
  (void)event;
  RefPtr<Widget> keep(this);
  touchMovePosition_ = touch->getLocation();
  checkPressCancelled();
  ownHighlight_ = !pressCancelled_ && hitTest(touchMovePosition_) &&
                  isClippingParentContainsPoint(touchMovePosition_);
  setHighlighted(ownHighlight_);
  if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::MOVED, this, touch);
  moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
  (void)event;
  RefPtr<Widget> keep(this);
  touchEndPosition_ = touch->getLocation();
  checkPressCancelled();
  // The release may come without a move to where the finger was lifted.
  ownHighlight_ = !pressCancelled_ && hitTest(touchEndPosition_) &&
                  isClippingParentContainsPoint(touchEndPosition_);
  setHighlighted(ownHighlight_);
  if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::ENDED, this, touch);
  // An ancestor may cancel the press from its intercept hook: read the highlight after it.
  const bool click = highlighted_ && !pressCancelled_;
  // The touch state and highlight are cleared before the callbacks run; click already holds the
  // outcome.
  touching_ = false;
  setHighlighted(false);
  if (click)
    releaseUpEvent();
  else
    releaseOutsideEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
  (void)event;
  RefPtr<Widget> keep(this);
  touchEndPosition_ = touch->getLocation();
  touching_ = false;
  // Cleared before the ancestors hear of it, unlike in onTouchEnded, since a cancelled touch has
  // no click left to decide.
  setHighlighted(false);
  if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
  cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // The sender is passed on unchanged, so ancestors further up still learn which widget was
  // touched. The chain stops at the first widget that does not propagate.
  if (propagateTouchEvents_) propagateTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  if (Widget* parent = getWidgetParent()) {
    // Held because the parent's hook may remove the parent from the tree.
    RefPtr<Widget> keepParent(parent);
    parent->interceptTouchEvent(type, sender, touch);
  }
}

void Widget::reportTouchEvent(TouchEventType type) {
  if (!touchEventCallback_) return;
  // A copy: the callback may replace itself.
  TouchEventCallback callback = touchEventCallback_;
  callback(this, type);
}

void Widget::pushDownEvent() {
  RefPtr<Widget> keep(this);
  reportTouchEvent(TouchEventType::BEGAN);
}

void Widget::moveEvent() {
  RefPtr<Widget> keep(this);
  reportTouchEvent(TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
  // Needed between the two callbacks: the first may drop the last other reference, and
  // clickCallback_ is read after it. A click callback replaced or cleared during ENDED therefore
  // takes effect for this same click.
  RefPtr<Widget> keep(this);
  reportTouchEvent(TouchEventType::ENDED);
  if (clickCallback_) {
    ClickCallback callback = clickCallback_;
    callback(this);
  }
}

void Widget::releaseOutsideEvent() {
  RefPtr<Widget> keep(this);
  reportTouchEvent(TouchEventType::ENDED);
}

void Widget::cancelUpEvent() {
  RefPtr<Widget> keep(this);
  reportTouchEvent(TouchEventType::CANCELED);
}

}  // namespace engine::ui

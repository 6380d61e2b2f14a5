/*
 * Scrolls content by moving an inner container inside a clipped view, driven by touches, by jumps
 * and by timed motion. The container's y is 0 when the bottom of the content shows and falls to
 * view height minus content height at the top; x runs from 0 at the left down to its minimum at
 * the right. Position changes go through moveInnerTo, which updates the bars, sends events and
 * checks the edges. updateScroll steps the one active motion, either a timed scroll or inertia.
 * Event callbacks may start or stop a motion, which motionSerial_ lets the interrupted code
 * notice.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/core/Action.h"
#include "engine/events/Touch.h"
#include "engine/ui/ScrollViewBar.h"

namespace engine::ui {

namespace {

// Tolerance for counting as at an edge, so that rounding in the position does not hide an arrival.
constexpr float kEdgeEpsilon = 1e-3f;
constexpr int kBarZOrder = 1 << 20;
const std::string kUpdateKey = "engine.ui.ScrollView.update";

enum Edge { TOP, BOTTOM, LEFT, RIGHT };

}  // namespace

// The inner container tells its scroll view about layout requests and children leaving, so
// that a list notices an item that removed itself.
class ScrollView::InnerContainer : public Layout {
 public:
  static InnerContainer* create() { return createRef<InnerContainer>(); }

  // A list's items are children of this container, so a request made here must reach the owner,
  // whose performLayout places them.
  void requestDoLayout() override {
    Layout::requestDoLayout();
    if (ScrollView* owner = scrollView()) owner->requestDoLayout();
  }

  void removeChild(Node* child, bool cleanup) override {
    if (!child || child->getParent() != this) return;
    // Removal may drop the last reference, and the owner still needs the child for its report.
    RefPtr<Node> keep(child);
    Layout::removeChild(child, cleanup);
    if (ScrollView* owner = scrollView()) owner->onInnerChildRemoved(child);
  }

  void removeAllChildrenWithCleanup(bool cleanup) override {
    // A copy, because the removal empties the original list. Below, a child is reported if it
    // really left this container.
    Vector<Node*> leaving(getChildren());
    Layout::removeAllChildrenWithCleanup(cleanup);
    ScrollView* owner = scrollView();
    if (!owner) return;
    for (Node* child : leaving)
      if (child->getParent() != this) owner->onInnerChildRemoved(child);
  }

 protected:
  // Its size is the scroll view's doing: nothing to ask of anyone (a request would make a
  // list lay itself out a second time for the size it just set).
  void onSizeChanged() override { resizeBackground(); }

 private:
  // Null while the container has no parent, as during its own init; the callers then skip the
  // report.
  ScrollView* scrollView() const { return dynamic_cast<ScrollView*>(getParent()); }
};

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() { return createRef<ScrollView>(); }

bool ScrollView::init() {
  if (!Layout::init()) return false;
  InnerContainer* inner = InnerContainer::create();
  verticalBar_ = ScrollViewBar::create(ScrollViewBar::Axis::VERTICAL);
  horizontalBar_ = ScrollViewBar::create(ScrollViewBar::Axis::HORIZONTAL);
  if (!inner || !verticalBar_ || !horizontalBar_) return false;
  inner_ = inner;
  // Layout::addChild is called by name here and for the bars, because the overrides of this class
  // would put them into the inner container.
  Layout::addChild(inner_, 0);
  Layout::addChild(verticalBar_, kBarZOrder);
  Layout::addChild(horizontalBar_, kBarZOrder);
  for (ScrollViewBar* bar : {verticalBar_, horizontalBar_}) {
    bar->setColor(Color3B{128, 128, 128});
    bar->setPositionFromCorner(Vec2{2.f, 2.f});
  }
  setClippingEnabled(true);
  setTouchEnabled(true);
  updateScrollBars();
  // Records the edges the view starts at without reporting them, so the first scroll does not
  // announce an arrival at an edge it was already on.
  updateEdges(false);
  return true;
}

void ScrollView::onEnter() {
  Layout::onEnter();
  // Timed scrolls, inertia, bounces and the fading of the bars advance through this callback, as
  // does the clock that dates the touch samples.
  schedule([this](float dt) { updateScroll(dt); }, kUpdateKey);
}

// ---- geometry -------------------------------------------------------------------------------

bool ScrollView::scrollsVertically() const {
  return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
}

bool ScrollView::scrollsHorizontally() const {
  return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
}

void ScrollView::setDirection(Direction direction) {
  direction_ = direction;
  updateScrollBars();
  updateEdges(false);
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// The position that shows the top right of the content. A view 100 high with content 300 high
// gives -200; content smaller than the view gives 0, so that axis has no range.
Vec2 ScrollView::getMinInnerPosition() const {
  const Size& view = getContentSize();
  const Size& inner = getInnerContainerSize();
  return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::getMaxInnerPosition() const { return Vec2::ZERO; }

Vec2 ScrollView::clampToRange(const Vec2& position) const {
  const Vec2 lo = getMinInnerPosition(), hi = getMaxInnerPosition();
  return {std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y)};
}

// Zero on an axis that is in range. With a y range of -200 to 0, y = -230 gives -30 (pulled past
// the top) and y = 30 gives 30 (past the bottom).
Vec2 ScrollView::getOutOfBoundaryAmount() const {
  const Vec2& p = getInnerContainerPosition();
  return p - clampToRange(p);
}

void ScrollView::setInnerContainerSize(const Size& size) {
  // Kept as asked for, before it is raised to the view's size, so that onSizeChanged can return to
  // it. A request of 300 in a view of 400 gives 400, and 300 again once the view shrinks to 200.
  requestedInnerSize_ = size;
  // A copy, not a reference: the container's size changes before the old one is used.
  const Size oldInner = getInnerContainerSize();
  const Size& view = getContentSize();
  inner_->setContentSize(
      Size{std::max(size.width, view.width), std::max(size.height, view.height)});
  placeInnerForNewSize(view, oldInner);
}

void ScrollView::onSizeChanged() {
  Layout::onSizeChanged();
  // The size may be set before init has created the container.
  if (!inner_) return;
  // By now getContentSize returns the new size, so the previous one has to come from this field.
  const Size oldView = lastViewSize_;
  const Size oldInner = getInnerContainerSize();
  const Size& view = getContentSize();
  lastViewSize_ = view;
  inner_->setContentSize(Size{std::max(requestedInnerSize_.width, view.width),
                              std::max(requestedInnerSize_.height, view.height)});
  placeInnerForNewSize(oldView, oldInner);
}

void ScrollView::placeInnerForNewSize(const Size& oldView, const Size& oldInner) {
  // Keep the distance between the view's top and the content's top, then come back into range.
  Vec2 p = getInnerContainerPosition();
  // How far the content's top lies below the view's top, negative when scrolled. View 100, y =
  // -150 and content 300 give -50; if the content grows to 400, y becomes 100 - 400 + 50 = -250,
  // and the same 50 points stay hidden above.
  const float topGap = oldView.height - (p.y + oldInner.height);
  p.y = getContentSize().height - getInnerContainerSize().height - topGap;
  moveInnerTo(clampToRange(p), false);
  // Repeated here because moveInnerTo returns early when the position stayed the same, although
  // the sizes changed.
  updateScrollBars();
  updateEdges(false);
}

// Takes the position as given: it is not brought into range, and a running motion goes on.
void ScrollView::setInnerContainerPosition(const Vec2& position) { moveInnerTo(position, false); }

// `scrolling` marks moves made by a finger or a motion: these also wake the bars, send SCROLLING
// and report arrivals at edges. Jumps and resizes pass false and send CONTAINER_MOVED alone.
void ScrollView::moveInnerTo(const Vec2& position, bool scrolling) {
  if (position == inner_->getPosition()) return;
  // A callback may release the view's last reference, and members are still used after it returns.
  RefPtr<ScrollView> keep(this);
  inner_->setPosition(position);
  updateScrollBars();
  if (scrolling) showScrollBars();
  dispatchScrollEvent(EventType::CONTAINER_MOVED);
  if (scrolling) dispatchScrollEvent(EventType::SCROLLING);
  updateEdges(scrolling);
}

void ScrollView::updateEdges(bool report) {
  const Vec2& p = getInnerContainerPosition();
  const Vec2 lo = getMinInnerPosition();
  const bool vertical = scrollsVertically(), horizontal = scrollsHorizontally();
  // Top, bottom, left, right; kArrival and atEdge_ share this order. Both edges of an axis hold at
  // once when the content just fills the view.
  const bool now[4] = {vertical && p.y <= lo.y + kEdgeEpsilon, vertical && p.y >= -kEdgeEpsilon,
                       horizontal && p.x >= -kEdgeEpsilon,
                       horizontal && p.x <= lo.x + kEdgeEpsilon};
  static constexpr EventType kArrival[4] = {EventType::SCROLL_TO_TOP, EventType::SCROLL_TO_BOTTOM,
                                            EventType::SCROLL_TO_LEFT, EventType::SCROLL_TO_RIGHT};
  bool arrived[4];
  for (int i = 0; i < 4; ++i) {
    // Reports the change from away to at the edge, so resting there sends nothing more. All of
    // atEdge_ is updated before the first event, because a callback may move the view and enter
    // this method again.
    arrived[i] = report && now[i] && !atEdge_[i];
    atEdge_[i] = now[i];
  }
  for (int i = 0; i < 4; ++i)
    if (arrived[i]) dispatchScrollEvent(kArrival[i]);
}

void ScrollView::dispatchScrollEvent(EventType type) {
  if (!eventCallback_) return;
  RefPtr<ScrollView> keep(this);
  // A copy, so that a callback that sets another callback does not destroy the one being run.
  EventCallback callback = eventCallback_;
  callback(this, type);
}

// ---- jumps ----------------------------------------------------------------------------------

void ScrollView::jumpToPosition(const Vec2& innerPosition) {
  stopOverallScroll();
  moveInnerTo(clampToRange(innerPosition), false);
}

// The top is the lowest y, not 0, because the container has to move down for its upper end to
// show.
void ScrollView::jumpToTop() {
  jumpToPosition({getInnerContainerPosition().x, getMinInnerPosition().y});
}
void ScrollView::jumpToBottom() { jumpToPosition({getInnerContainerPosition().x, 0.f}); }
void ScrollView::jumpToLeft() { jumpToPosition({0.f, getInnerContainerPosition().y}); }
void ScrollView::jumpToRight() {
  jumpToPosition({getMinInnerPosition().x, getInnerContainerPosition().y});
}
void ScrollView::jumpToTopLeft() { jumpToPosition({0.f, getMinInnerPosition().y}); }
void ScrollView::jumpToTopRight() { jumpToPosition(getMinInnerPosition()); }
void ScrollView::jumpToBottomLeft() { jumpToPosition(Vec2::ZERO); }
void ScrollView::jumpToBottomRight() { jumpToPosition({getMinInnerPosition().x, 0.f}); }

// 0 is the top and 100 the bottom. With a minimum of -200, 25 percent gives -200 * 0.75 = -150.
void ScrollView::jumpToPercentVertical(float percent) {
  jumpToPosition(
      {getInnerContainerPosition().x, getMinInnerPosition().y * (1.f - percent / 100.f)});
}

// Not inverted as the vertical one is, since x = 0 is already the left: 25 percent of a minimum of
// -200 gives -50.
void ScrollView::jumpToPercentHorizontal(float percent) {
  jumpToPosition({getMinInnerPosition().x * percent / 100.f, getInnerContainerPosition().y});
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
  const Vec2 lo = getMinInnerPosition();
  jumpToPosition({lo.x * percent.x / 100.f, lo.y * (1.f - percent.y / 100.f)});
}

// ---- timed scrolls --------------------------------------------------------------------------

void ScrollView::scrollToPosition(const Vec2& innerPosition, float time, bool attenuated) {
  // A timed scroll takes over from a gesture's own motion, which thereby ends.
  motion_ = Motion::NONE;
  // With a finger still down the gesture stays open, and its release ends it.
  if (!pressed_) finishGesture();
  startAutoScroll(clampToRange(innerPosition), time, attenuated, false);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
  scrollToPosition({getInnerContainerPosition().x, getMinInnerPosition().y}, time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
  scrollToPosition({getInnerContainerPosition().x, 0.f}, time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
  scrollToPosition({0.f, getInnerContainerPosition().y}, time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
  scrollToPosition({getMinInnerPosition().x, getInnerContainerPosition().y}, time, attenuated);
}
void ScrollView::scrollToTopLeft(float time, bool attenuated) {
  scrollToPosition({0.f, getMinInnerPosition().y}, time, attenuated);
}
void ScrollView::scrollToTopRight(float time, bool attenuated) {
  scrollToPosition(getMinInnerPosition(), time, attenuated);
}
void ScrollView::scrollToBottomLeft(float time, bool attenuated) {
  scrollToPosition(Vec2::ZERO, time, attenuated);
}
void ScrollView::scrollToBottomRight(float time, bool attenuated) {
  scrollToPosition({getMinInnerPosition().x, 0.f}, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
  scrollToPosition(
      {getInnerContainerPosition().x, getMinInnerPosition().y * (1.f - percent / 100.f)}, time,
      attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
  scrollToPosition({getMinInnerPosition().x * percent / 100.f, getInnerContainerPosition().y}, time,
                   attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
  const Vec2 lo = getMinInnerPosition();
  scrollToPosition({lo.x * percent.x / 100.f, lo.y * (1.f - percent.y / 100.f)}, time, attenuated);
}

void ScrollView::stopOverallScroll() {
  motion_ = Motion::NONE;
  // Tells a step that is waiting for a callback to return that its motion is over. A timed scroll
  // stopped this way sends no AUTOSCROLL_ENDED.
  ++motionSerial_;
  if (!pressed_) finishGesture();
}

// The inverse of jumpToPercentVertical: y = -150 with a minimum of -200 gives 25. While the
// content is pulled past an edge the result leaves 0 to 100, and without a range it is 0, which
// also avoids a division by zero.
float ScrollView::getScrolledPercentVertical() const {
  const float lo = getMinInnerPosition().y;
  return lo == 0.f ? 0.f : (1.f - getInnerContainerPosition().y / lo) * 100.f;
}

float ScrollView::getScrolledPercentHorizontal() const {
  const float lo = getMinInnerPosition().x;
  return lo == 0.f ? 0.f : getInnerContainerPosition().x / lo * 100.f;
}

Vec2 ScrollView::getScrolledPercentBothDirection() const {
  return {getScrolledPercentHorizontal(), getScrolledPercentVertical()};
}

// ---- motion ---------------------------------------------------------------------------------

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated, bool bounce) {
  ++motionSerial_;
  // Without a duration the move happens at once, and the end is reported in the same call.
  if (time <= 0.f) {
    motion_ = Motion::NONE;
    const unsigned serial = motionSerial_;
    moveInnerTo(target, true);
    // A callback of the move started or stopped something else, so this scroll has no end of its
    // own to report.
    if (serial != motionSerial_) return;
    if (bounce)
      finishGesture();
    else
      dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
    return;
  }
  motion_ = Motion::AUTO;
  autoIsBounce_ = bounce;
  // The path is fixed here; each step computes its position from this start and the elapsed time,
  // so steps do not add up rounding errors.
  autoStart_ = getInnerContainerPosition();
  autoTarget_ = target;
  autoDuration_ = time;
  autoElapsed_ = 0.f;
  autoAttenuated_ = attenuated;
}

void ScrollView::startBounceBack() {
  const Vec2 out = getOutOfBoundaryAmount();
  RefPtr<ScrollView> keep(this);
  // A negative y means the content was pulled below its lowest position, which opens a gap at the
  // top.
  if (out.y < 0.f) dispatchScrollEvent(EventType::BOUNCE_TOP);
  if (out.y > 0.f) dispatchScrollEvent(EventType::BOUNCE_BOTTOM);
  if (out.x > 0.f) dispatchScrollEvent(EventType::BOUNCE_LEFT);
  if (out.x < 0.f) dispatchScrollEvent(EventType::BOUNCE_RIGHT);
  // Reads the position again, since the callbacks above may have moved the content.
  startAutoScroll(clampToRange(getInnerContainerPosition()), BOUNCE_BACK_DURATION, true, true);
}

void ScrollView::startInertia(const Vec2& velocity) {
  ++motionSerial_;
  motion_ = Motion::INERTIA;
  inertiaVelocity_ = velocity;
}

void ScrollView::finishGesture() {
  if (!gestureScrolling_) return;
  // Cleared before the event, so a callback that stops the scroll does not send a second
  // SCROLLING_ENDED. The flag stays set through inertia and bounce, and the event therefore comes
  // when the content rests, not when the finger lifts.
  gestureScrolling_ = false;
  dispatchScrollEvent(EventType::SCROLLING_ENDED);
}

void ScrollView::stepAutoScroll(float dt) {
  autoElapsed_ += dt;
  // The summed frame times may miss the duration by a rounding error; the tolerance saves an extra
  // step. A finished scroll lands exactly on its target.
  const bool done = autoElapsed_ >= autoDuration_ - ActionInterval::TIME_EPSILON;
  Vec2 p = autoTarget_;
  if (!done) {
    const float t = std::clamp(autoElapsed_ / autoDuration_, 0.f, 1.f);
    const float u = 1.f - t;
    // Attenuated scrolls start fast and slow down: at half the time 1 - 0.5 * 0.5 * 0.5 = 0.875 of
    // the way is done.
    const float k = autoAttenuated_ ? 1.f - u * u * u : t;
    p = autoStart_ + (autoTarget_ - autoStart_) * k;
  }
  const unsigned serial = motionSerial_;
  moveInnerTo(p, true);
  // On a changed serial, motion_ already belongs to whatever the callback started and must not be
  // reset.
  if (!done || serial != motionSerial_) return;
  motion_ = Motion::NONE;
  if (autoIsBounce_)
    finishGesture();
  else
    dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
}

void ScrollView::stepInertia(float dt) {
  Vec2 v = inertiaVelocity_;
  Vec2 p = getInnerContainerPosition() + v * dt;
  // Without bounce the content stops at the edge, and the speed is dropped on that axis alone, so
  // a diagonal throw slides on along the other one.
  if (!bounceEnabled_) {
    const Vec2 clamped = clampToRange(p);
    if (clamped.x != p.x) v.x = 0.f;
    if (clamped.y != p.y) v.y = 0.f;
    p = clamped;
  }
  const unsigned serial = motionSerial_;
  moveInnerTo(p, true);
  if (serial != motionSerial_) return;
  const Vec2 out = getOutOfBoundaryAmount();
  const Size& view = getContentSize();
  // The factor is what remains of the speed after one second. Raising it to dt makes the slowing
  // independent of the frame rate: two steps of dt / 2 leave the same speed as one of dt.
  v.x *= std::pow(out.x != 0.f ? INERTIA_OUT_OF_BOUNDARY_DECAY : INERTIA_DECAY, dt);
  v.y *= std::pow(out.y != 0.f ? INERTIA_OUT_OF_BOUNDARY_DECAY : INERTIA_DECAY, dt);
  inertiaVelocity_ = v;
  // Far past an edge the content stops at once and springs back.
  const bool tooFar = std::fabs(out.x) > view.width * 0.5f || std::fabs(out.y) > view.height * 0.5f;
  // Inertia goes on until it is slow or the content is more than half the view past an edge, such
  // as 100 points in a view 200 wide.
  if (v.length() >= INERTIA_STOP_SPEED && !tooFar) return;
  motion_ = Motion::NONE;
  if (bounceEnabled_ && out != Vec2::ZERO)
    startBounceBack();
  else
    finishGesture();
}

Vec2 ScrollView::releaseVelocity() const {
  // Over the moves of the last INERTIA_SAMPLE_TIME. Each move's delta was travelled since the
  // move before it, so the earliest sample only marks the start of the time span.
  const double cutoff = clock_ - INERTIA_SAMPLE_TIME - 1e-6;
  auto first = std::find_if(samples_.begin(), samples_.end(),
                            [cutoff](const Sample& s) { return s.time >= cutoff; });
  // The finger rested longer than the sample time before it lifted, so the content must not coast.
  if (first == samples_.end()) return {};
  const double start = first->time, end = samples_.back().time;
  // Moves within one frame share a clock value; if there is no span of time between samples, no
  // speed can be computed.
  if (end - start <= 0.0) return {};
  Vec2 travelled;
  for (auto it = first; it != samples_.end(); ++it)
    if (it->time > start) travelled += it->delta;
  // If samples at 0.00, 0.02 and 0.04 seconds with deltas 5, 10 and 20 are all recent enough, the
  // speed is (10 + 20) / 0.04 = 750 points per second; the 5 belongs to the time before the span.
  return travelled / static_cast<float>(end - start);
}

void ScrollView::updateScroll(float dt) {
  // Advanced before the step and regardless of motion, because drag samples are dated by it.
  clock_ += dt;
  if (motion_ == Motion::AUTO)
    stepAutoScroll(dt);
  else if (motion_ == Motion::INERTIA)
    stepInertia(dt);
  if (scrollBarEnabled_) {
    if (scrollsVertically()) verticalBar_->step(dt);
    if (scrollsHorizontally()) horizontalBar_->step(dt);
  }
}

// ---- touch ----------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
  const bool claimed = Layout::onTouchBegan(touch, event);
  // interceptTouch_ means a child already passed this touch on through interceptTouchEvent, and
  // handling it here too would apply it twice.
  if (claimed && !interceptTouch_) handlePressLogic(touch);
  return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
  Layout::onTouchMoved(touch, event);
  if (!interceptTouch_) handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
  Layout::onTouchEnded(touch, event);
  if (!interceptTouch_) handleReleaseLogic(touch);
  // Cleared after the release was skipped or handled, so the next touch starts afresh.
  interceptTouch_ = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
  Layout::onTouchCancelled(touch, event);
  if (!interceptTouch_) handleReleaseLogic(touch);
  interceptTouch_ = false;
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // A view that takes no touches must not scroll from its children's touches either, so the base
  // handles the event.
  if (!isTouchEnabled()) {
    Layout::interceptTouchEvent(type, sender, touch);
    return;
  }
  switch (type) {
    case TouchEventType::BEGAN:
      interceptTouch_ = true;
      handlePressLogic(touch);
      break;
    case TouchEventType::MOVED:
      // Small movements stay with the child, so a slightly shaky tap still counts as one. Past the
      // threshold the child loses its highlight and the view starts to follow the finger.
      if (direction_ != Direction::NONE &&
          distanceInInches(sender->getTouchBeganPosition(), touch->getLocation()) >
              MOVE_THRESHOLD_INCHES) {
        sender->setHighlighted(false);
        handleMoveLogic(touch);
      }
      break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
      handleReleaseLogic(touch);
      // A swallowing child kept the touch from the view's own listener, whose end would
      // otherwise clear the flag.
      if (sender->isSwallowTouches()) interceptTouch_ = false;
      break;
  }
}

void ScrollView::handlePressLogic(Touch* touch) {
  // One finger at a time: a second one neither stops nor moves anything.
  if (pressed_ && followed_ && followed_.get() != touch) return;
  followed_ = touch;
  pressed_ = true;
  dragging_ = false;
  // Touching the view stops a timed scroll, inertia or bounce where it is. The gesture is not
  // finished here: the release decides whether the content springs back, coasts or rests.
  motion_ = Motion::NONE;
  ++motionSerial_;
  samples_.clear();
}

void ScrollView::handleMoveLogic(Touch* touch) {
  if (!pressed_ || touch != followed_.get() || direction_ == Direction::NONE) return;
  // Until the finger has gone far enough from its start nothing moves; after that dragging_ holds
  // until the release, even if the finger returns to its start.
  if (!dragging_) {
    if (distanceInInches(touch->getStartLocation(), touch->getLocation()) <= MOVE_THRESHOLD_INCHES)
      return;
    dragging_ = true;
    // Still set when the press caught content that was coasting or springing back. The new drag
    // then continues that gesture, and SCROLLING_BEGAN is not sent twice for one SCROLLING_ENDED.
    if (!gestureScrolling_) {
      gestureScrolling_ = true;
      dispatchScrollEvent(EventType::SCROLLING_BEGAN);
    }
  }
  Vec2 delta = touch->getDelta();
  if (!scrollsHorizontally()) delta.x = 0.f;
  if (!scrollsVertically()) delta.y = 0.f;
  samples_.push_back({clock_, delta});
  // Keeps a long drag from collecting samples without end; releaseVelocity looks back about half
  // as far as what is kept.
  while (!samples_.empty() && samples_.front().time < clock_ - 2.0 * INERTIA_SAMPLE_TIME)
    samples_.pop_front();
  dragBy(delta);
}

void ScrollView::dragBy(const Vec2& delta) {
  const Vec2 lo = getMinInnerPosition(), hi = getMaxInnerPosition();
  const Vec2& p = getInnerContainerPosition();
  const float f = OUT_OF_BOUNDARY_DRAG_FACTOR;
  // Past an edge the content covers `f` of the finger's way: map into the finger's space,
  // move there, and map back.
  auto axis = [&](float pos, float d, float min, float max) {
    if (!bounceEnabled_) return std::clamp(pos + d, min, max);
    // If `f` were 0.5, content 10 past the maximum would stand for a finger 20 past it. Moving 10
    // further gives 30 and thus 15; moving 30 back gives -10, which is inside the range and taken
    // as it is.
    const float finger =
        pos > max ? max + (pos - max) / f : (pos < min ? min + (pos - min) / f : pos);
    const float moved = finger + d;
    return moved > max ? max + (moved - max) * f : (moved < min ? min + (moved - min) * f : moved);
  };
  moveInnerTo({axis(p.x, delta.x, lo.x, hi.x), axis(p.y, delta.y, lo.y, hi.y)}, true);
}

void ScrollView::handleReleaseLogic(Touch* touch) {
  if (!pressed_ || (followed_ && touch != followed_.get())) return;
  const bool wasDragging = dragging_;
  // Has to be read before samples_ is cleared below. A press that never became a drag has no
  // velocity.
  const Vec2 velocity = wasDragging ? releaseVelocity() : Vec2{};
  pressed_ = false;
  dragging_ = false;
  followed_ = nullptr;
  samples_.clear();
  // Springing back goes before coasting, so a throw made while past an edge does not carry the
  // content further out. For a plain tap finishGesture finds no open gesture and sends nothing.
  if (bounceEnabled_ && getOutOfBoundaryAmount() != Vec2::ZERO)
    startBounceBack();
  else if (inertiaEnabled_ && velocity != Vec2::ZERO)
    startInertia(velocity);
  else
    finishGesture();
}

// ---- scroll bars ----------------------------------------------------------------------------

void ScrollView::updateScrollBars() {
  // The direction or size may change before init has created the bars.
  if (!verticalBar_) return;
  const std::pair<ScrollViewBar*, bool> bars[2] = {{verticalBar_, scrollsVertically()},
                                                   {horizontalBar_, scrollsHorizontally()}};
  for (const auto& [bar, axisActive] : bars) {
    if (scrollBarEnabled_ && axisActive)
      bar->layoutFor(getContentSize(), getInnerContainerSize(), getInnerContainerPosition());
    else
      bar->setVisible(false);
  }
}

void ScrollView::showScrollBars() {
  if (!scrollBarEnabled_) return;
  // Reached from moves made by a drag or a motion; a jump repositions the bars through
  // updateScrollBars but does not count as scrolling for them.
  if (scrollsVertically()) verticalBar_->onScrolled();
  if (scrollsHorizontally()) horizontalBar_->onScrolled();
}

void ScrollView::setScrollBarEnabled(bool enabled) {
  scrollBarEnabled_ = enabled;
  updateScrollBars();
}

void ScrollView::setScrollBarPositionFromCorner(const Vec2& position) {
  setScrollBarPositionFromCornerForVertical(position);
  setScrollBarPositionFromCornerForHorizontal(position);
}

void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& position) {
  verticalBar_->setPositionFromCorner(position);
  // The bar's place is worked out in layoutFor, so the new distance shows after this update.
  updateScrollBars();
}

Vec2 ScrollView::getScrollBarPositionFromCornerForVertical() const {
  return verticalBar_->getPositionFromCorner();
}

void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& position) {
  horizontalBar_->setPositionFromCorner(position);
  updateScrollBars();
}

Vec2 ScrollView::getScrollBarPositionFromCornerForHorizontal() const {
  return horizontalBar_->getPositionFromCorner();
}

void ScrollView::setScrollBarWidth(float width) {
  verticalBar_->setWidth(width);
  horizontalBar_->setWidth(width);
  updateScrollBars();
}

// The setters for both bars keep them alike, so this getter and those below read the vertical one.
float ScrollView::getScrollBarWidth() const { return verticalBar_->getWidth(); }

void ScrollView::setScrollBarColor(const Color3B& color) {
  verticalBar_->setColor(color);
  horizontalBar_->setColor(color);
}

Color3B ScrollView::getScrollBarColor() const { return verticalBar_->getColor(); }

void ScrollView::setScrollBarOpacity(std::uint8_t opacity) {
  verticalBar_->setBarOpacity(opacity);
  horizontalBar_->setBarOpacity(opacity);
  updateScrollBars();
}

std::uint8_t ScrollView::getScrollBarOpacity() const { return verticalBar_->getBarOpacity(); }

void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
  verticalBar_->setAutoHideEnabled(enabled);
  horizontalBar_->setAutoHideEnabled(enabled);
  updateScrollBars();
}

bool ScrollView::isScrollBarAutoHideEnabled() const { return verticalBar_->isAutoHideEnabled(); }

void ScrollView::setScrollBarAutoHideTime(float seconds) {
  verticalBar_->setAutoHideTime(seconds);
  horizontalBar_->setAutoHideTime(seconds);
}

float ScrollView::getScrollBarAutoHideTime() const { return verticalBar_->getAutoHideTime(); }

// ---- children -------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }

// Content belongs in the inner container, since that is what moves; a child of the view itself
// would stay in place while scrolling.
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  inner_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
  inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  // Callers pass the child they added to the view, though its parent is the inner container, so
  // the call is sent there. The container and the bars are refused because other methods use them
  // without checking; the rest goes to the base.
  if (child && child->getParent() == inner_) {
    inner_->removeChild(child, cleanup);
  } else if (child == inner_ || child == verticalBar_ || child == horizontalBar_) {
    Logger::warning(
        "ui",
        "ScrollView: the inner container and the scroll bars belong to the view; remove the "
        "view's content from getInnerContainer() instead");
  } else {
    Layout::removeChild(child, cleanup);
  }
}

// Empties the content alone, so the inner container and the bars outlive the call.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
  inner_->removeAllChildrenWithCleanup(cleanup);
}

}  // namespace engine::ui

// How the player moves the world map: pan and glide, pinch, double tap, the automatic pan and
// the bounds every change is clamped to. The map's content lives in WorldMap.cpp.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "map/WorldMap.h"
#include "quillox/base/QXDirector.h"
#include "quillox/utils/QXSystemUtils.h"

using engine::Touch;
using engine::Vec2;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// The test is strict, so a finger exactly at the slop still counts as resting. Taps, pans and
// marker drags all use it and so agree on what a drag is.
bool isBeyondSlop(const Vec2& from, const Vec2& to) {
  return Widget::distanceInInches(from, to) > WorldMap::TOUCH_SLOP_INCHES;
}

}  // namespace

// ---- bounds ---------------------------------------------------------------------------------

Vec2 WorldMap::getMaxPosition() const { return getMaxPosition(getScale()); }

Vec2 WorldMap::getMaxPosition(float scale) const {
  const engine::Size& size = getContentSize();
  // With the anchor in the middle, this centre puts the map's left and bottom edges on the
  // window's origin; anything larger would show a gap there.
  return {scale * size.width / 2.f, scale * size.height / 2.f};
}

Vec2 WorldMap::getMinPosition() const { return getMinPosition(getScale()); }

Vec2 WorldMap::getMinPosition(float scale) const {
  const engine::Size& size = getContentSize();
  const engine::Size win = winSize();
  // Here the right and top edges meet the window's. A 2000 wide map at scale 1 in an 800 wide
  // window gives x = 800 - 1000 = -200, against a maximum of 1000.
  return {win.width - scale * size.width / 2.f, win.height - scale * size.height / 2.f};
}

Vec2 WorldMap::getValidMapPosition(const Vec2& position) const {
  return getValidMapPosition(position, getScale());
}

Vec2 WorldMap::getValidMapPosition(const Vec2& position, float scale) const {
  const Vec2 max = getMaxPosition(scale);
  const Vec2 min = getMinPosition(scale);
  // The minimum is applied last and wins when the bounds cross: a 600 wide map at scale 1 in an
  // 800 wide window has maximum 300 and minimum 500, so x ends at 500.
  return {std::max(min.x, std::min(max.x, position.x)),
          std::max(min.y, std::min(max.y, position.y))};
}

float WorldMap::getValidMapScale(float scale) {
  return std::max(MIN_SCALE, std::min(MAX_SCALE, scale));
}

void WorldMap::moveMap(const Vec2& position) { setPosition(getValidMapPosition(position)); }

// ---- touch routing --------------------------------------------------------------------------

bool WorldMap::onTouchBegan(Touch* touch, engine::Event* event) {
  const bool claimed = Layout::onTouchBegan(touch, event);
  // The first finger of a touch that began on a marker is already followed through
  // interception; any further finger reaches the map directly.
  if (claimed && (!isInterceptTouch_ || touch->getId() > 0)) handlePressLogic(touch);
  return claimed;
}

void WorldMap::onTouchMoved(Touch* touch, engine::Event* event) {
  Layout::onTouchMoved(touch, event);
  // This finger's moves arrive through interceptTouchEvent; handling them here too would apply a
  // step twice.
  if (isInterceptTouch_ && touch->getId() <= 0) return;
  handleMoveLogic(touch);
}

void WorldMap::onTouchEnded(Touch* touch, engine::Event* event) {
  Layout::onTouchEnded(touch, event);
  if (!isInterceptTouch_ || touch->getId() > 0) handleReleaseLogic(touch);
  isInterceptTouch_ = false;
}

void WorldMap::onTouchCancelled(Touch* touch, engine::Event* event) {
  Layout::onTouchCancelled(touch, event);
  // A cancelled finger must leave the tracked list like a lifted one, or the next press would
  // count as the second finger of a pinch.
  if (!isInterceptTouch_ || touch->getId() > 0) handleReleaseLogic(touch);
  isInterceptTouch_ = false;
}

void WorldMap::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  if (!isTouchEnabled()) {
    Layout::interceptTouchEvent(type, sender, touch);
    return;
  }
  // The scroll listener runs from inside this call and may drop the last reference to the map.
  engine::RefPtr<WorldMap> keep(this);
  switch (type) {
    case TouchEventType::BEGAN:
      isInterceptTouch_ = true;
      handlePressLogic(touch);
      break;
    case TouchEventType::MOVED:
      if (isBeyondSlop(sender->getTouchBeganPosition(), touch->getLocation())) {
        // The finger is dragging the map: its release must not click the marker.
        sender->setHighlighted(false);
        handleMoveLogic(touch);
      }
      break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
      handleReleaseLogic(touch);
      // A sender that swallows touches keeps the end event from the map, so the flag is cleared
      // here. Otherwise the map's own end handler follows and needs the flag still set, to skip
      // the release already handled.
      if (sender->isSwallowTouches()) isInterceptTouch_ = false;
      break;
  }
}

bool WorldMap::isValidTouch(const Touch* touch) const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [touch](const TrackedTouch& t) { return t.touch.get() == touch; });
}

// ---- press, move, release -------------------------------------------------------------------

void WorldMap::handlePressLogic(Touch* touch) {
  // A third finger is not stored, so the lookups in the move and release handlers ignore it as
  // well.
  if (touches_.size() >= 2) return;
  if (!isValidTouch(touch))
    touches_.push_back({engine::RefPtr<Touch>(touch), touch->getLocation()});

  if (touches_.size() == 1) {
    unschedule(KEY_GLIDE_X);
    unschedule(KEY_GLIDE_Y);
    // Stopping the intro also drops its last step, the one that starts the idle pan, so a touch
    // during the intro ends automatic panning altogether.
    stopActionByTag(ACTION_INTRO_PAN);
    stopActionByTag(ACTION_IDLE_PAN);
    if (onScrollBeginListener_) {
      // Called through a copy, because the listener may replace itself while it runs.
      Listener listener = onScrollBeginListener_;
      listener();
    }
    const double now = QXSystemUtils::getCurrentTimeSeconds();
    const Vec2 location = touch->getLocation();
    if (doubleTapInfo_.count == 1) {
      doubleTapInfo_.secondLocation = location;
      doubleTapInfo_.secondPressTime = now;
      // Too late for a double tap, so this press becomes a new first one. After a release at 10.00
      // s, a press at 10.20 is still the second tap, while one at 10.30 starts over.
      if (now - doubleTapInfo_.firstReleaseTime > DOUBLE_TAP_GAP) {
        doubleTapInfo_.reset();
        doubleTapInfo_.firstLocation = location;
        doubleTapInfo_.firstPressTime = now;
      }
    } else if (doubleTapInfo_.count == 0) {
      doubleTapInfo_.firstLocation = location;
      doubleTapInfo_.firstPressTime = now;
    }
  } else if (touches_.size() == 2) {
    doubleTapInfo_.reset();
  }
  // Only a one-finger pan sets the velocity again, so neither a plain tap nor a pinch leaves a
  // glide behind.
  scrollVelocity_ = Vec2::ZERO;
}

void WorldMap::handleMoveLogic(Touch* touch) {
  if (!isValidTouch(touch)) return;
  if (touches_.size() == 2)
    onTouchesMovedMultiple();
  else
    onTouchesMovedSingle();
}

void WorldMap::onTouchesMovedSingle() {
  TrackedTouch& tracked = touches_.front();
  Touch* touch = tracked.touch.get();
  // Updated even within the slop, so that a pinch starting later measures from where this finger
  // really is.
  tracked.seenLocation = touch->getLocation();
  // Small jitters of a finger that is tapping neither move the map nor arm a glide.
  if (!isBeyondSlop(touch->getStartLocation(), touch->getLocation())) return;
  // Only the latest step is applied, not the distance covered inside the slop, so the map does not
  // jump when a drag begins.
  const Vec2 delta = touch->getLocation() - touch->getPreviousLocation();
  scrollVelocity_ = delta;
  setPosition(getValidMapPosition(getPosition() + delta));
}

void WorldMap::onTouchesMovedMultiple() {
  TrackedTouch& a = touches_[0];
  TrackedTouch& b = touches_[1];
  const Vec2 locationA = a.touch->getLocation();
  const Vec2 locationB = b.touch->getLocation();
  const float before = a.seenLocation.distance(b.seenLocation);
  const float after = locationA.distance(locationB);
  // Stored before any return below. When the second finger's event of the same move arrives, both
  // distances are equal, the ratio is 1 and the step is not repeated.
  a.seenLocation = locationA;
  b.seenLocation = locationB;
  // Both fingers on one point say nothing about a zoom.
  if (before == 0.f && after == 0.f) return;

  const float scale = getScale();
  // A zero distance before gives an infinite ratio, which the clamp turns into the maximum.
  const float target = std::max(MIN_SCALE, std::min(MAX_SCALE, after / before * scale));
  if (target == scale) return;

  // The map point under the midpoint, taken at the scale in force, stays under it.
  const Vec2 focal = convertToNodeSpace((locationA + locationB) * 0.5f);
  const Vec2 centre = {getAnchorPoint().x * getContentSize().width,
                       getAnchorPoint().y * getContentSize().height};
  // A point 100 units right of the centre moves 20 points outward when the scale goes from 1 to
  // 1.2, so the map shifts 20 points left to compensate.
  const Vec2 position = getPosition() - (focal - centre) * (target - scale);
  // The scale goes first because the clamp on the next line reads the bounds from it.
  setScale(target);
  setPosition(getValidMapPosition(position));
}

void WorldMap::handleReleaseLogic(Touch* touch) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [touch](const TrackedTouch& t) { return t.touch.get() == touch; });
  if (it == touches_.end()) return;

  bool doubleTapped = false;
  // Only the last finger up can complete a tap.
  if (touches_.size() == 1) {
    const double now = QXSystemUtils::getCurrentTimeSeconds();
    double pressTime = 0.0;
    if (doubleTapInfo_.count == 0) {
      doubleTapInfo_.firstReleaseTime = now;
      pressTime = doubleTapInfo_.firstPressTime;
    } else {
      doubleTapInfo_.secondReleaseTime = now;
      pressTime = doubleTapInfo_.secondPressTime;
    }
    const bool tap = !isBeyondSlop(touch->getStartLocation(), touch->getLocation()) &&
                     now - pressTime <= TAP_DURATION;
    if (!tap) {
      doubleTapInfo_.reset();
    } else if (++doubleTapInfo_.count == 2) {
      // Copied out because the reset clears both locations, and reset before the zoom so that the
      // next tap starts a new count.
      const Vec2 first = doubleTapInfo_.firstLocation;
      const Vec2 second = doubleTapInfo_.secondLocation;
      doubleTapInfo_.reset();
      doubleTapped = true;
      onDoubleTap(first, second);
    }
  }

  // The list may have changed during the double tap's callbacks: look the touch up again.
  it = std::find_if(touches_.begin(), touches_.end(),
                    [touch](const TrackedTouch& t) { return t.touch.get() == touch; });
  if (it != touches_.end()) touches_.erase(it);

  if (doubleTapped || !touches_.empty()) return;
  if (scrollVelocity_.x == 0.f && scrollVelocity_.y == 0.f) return;
  // On a map smaller than the window the minimum exceeds the maximum, so neither test below can
  // hold and no glide starts.
  const Vec2 position = getPosition();
  const Vec2 max = getMaxPosition();
  const Vec2 min = getMinPosition();
  // An axis that already rests on a bound does not glide.
  if (min.x < position.x && position.x < max.x)
    schedule([this](float dt) { deaccelerateScrollingX(dt); }, KEY_GLIDE_X);
  if (min.y < position.y && position.y < max.y)
    schedule([this](float dt) { deaccelerateScrollingY(dt); }, KEY_GLIDE_Y);
}

// ---- glide ----------------------------------------------------------------------------------

void WorldMap::deaccelerateScrollingX(float dt) {
  (void)dt;  // the glide is counted in frames, as the velocity it continues was
  if (!touches_.empty()) {
    unschedule(KEY_GLIDE_X);
    return;
  }
  // Only x changes, so the two axes glide independently and either can stop first.
  setPosition(getValidMapPosition({getPosition().x + scrollVelocity_.x, getPosition().y}));
  // A velocity of 20 falls to 18, then 16.2, and reaches the stop speed after 29 frames and about
  // 190 points, unless a bound comes first.
  scrollVelocity_.x *= GLIDE_FRICTION;
  const float x = getPosition().x;
  if (x >= getMaxPosition().x || x <= getMinPosition().x ||
      std::fabs(scrollVelocity_.x) <= GLIDE_STOP_SPEED)
    unschedule(KEY_GLIDE_X);
}

void WorldMap::deaccelerateScrollingY(float dt) {
  (void)dt;
  if (!touches_.empty()) {
    unschedule(KEY_GLIDE_Y);
    return;
  }
  // The vertical twin of the step above, with its own schedule key and stop test.
  setPosition(getValidMapPosition({getPosition().x, getPosition().y + scrollVelocity_.y}));
  scrollVelocity_.y *= GLIDE_FRICTION;
  const float y = getPosition().y;
  if (y >= getMaxPosition().y || y <= getMinPosition().y ||
      std::fabs(scrollVelocity_.y) <= GLIDE_STOP_SPEED)
    unschedule(KEY_GLIDE_Y);
}

// ---- double tap -----------------------------------------------------------------------------

void WorldMap::onDoubleTap(const Vec2& firstLocation, const Vec2& secondLocation) {
  const float scale = getScale();
  // From the minimum the steps run 0.79, 1.58, 2.37, 3.16 and back to 0.79. A pinched scale of 2.8
  // is first cut to 3.16. The tolerance below absorbs float error in these sums.
  const float stepped = std::min(scale + DOUBLE_TAP_STEP, MAX_SCALE);
  const float target =
      (std::fabs(scale - MAX_SCALE) < 0.0001f || stepped < MIN_SCALE) ? MIN_SCALE : stepped;
  if (target == scale) return;

  // Swallow every touch until the zoom has settled.
  QXDirector::getInstance()->setScreenTouchLocked(true);
  // The unlock is the tail of the zoom sequence, so it runs only if the zoom is left to finish.
  auto* zoom = engine::Sequence::create(
      engine::ScaleTo::create(DOUBLE_TAP_DURATION, target),
      engine::CallFunc::create([] { QXDirector::getInstance()->setScreenTouchLocked(false); }));
  zoom->setTag(ACTION_DOUBLE_TAP_ZOOM);
  runAction(zoom);

  const Vec2 focal = convertToNodeSpace((firstLocation + secondLocation) * 0.5f);
  const Vec2 centre = {getAnchorPoint().x * getContentSize().width,
                       getAnchorPoint().y * getContentSize().height};
  // Clamped for the scale the zoom ends at, since the bounds widen as the map grows: for a 2000
  // wide map in an 800 wide window, x may range from 10 to 790 at 0.79 but from -780 to 1580 at
  // 1.58.
  const Vec2 position =
      getValidMapPosition(getPosition() - (focal - centre) * (target - scale), target);
  // It lasts as long as the zoom, so position and scale change in step and the tapped point stays
  // put unless the clamp shifted the target.
  auto* move = engine::MoveTo::create(DOUBLE_TAP_DURATION, position);
  move->setTag(ACTION_DOUBLE_TAP_MOVE);
  runAction(move);
}

// ---- automatic pan --------------------------------------------------------------------------

void WorldMap::autoScroll() {
  // The target is fixed from the scale at this moment: the map slides until its right edge meets
  // the window's, keeping its height.
  const float scale = getScale();
  const float width = getContentSize().width;
  // Clamped only for a map narrower than the window, which has nowhere to pan.
  const Vec2 target = getValidMapPosition({winSize().width - scale * width / 2.f, getPosition().y});
  auto* intro = engine::Sequence::create(engine::MoveTo::create(INTRO_PAN_DURATION, target),
                                         engine::CallFunc::create([this] { startIdlePan(); }));
  intro->setTag(ACTION_INTRO_PAN);
  runAction(intro);
}

void WorldMap::startIdlePan() {
  const float scale = getScale();
  const float width = getContentSize().width;
  const float y = getPosition().y;
  // The intro ended at the right edge, so the first leg goes to the left edge and the second
  // returns. Both targets are computed once, for the current scale and height.
  auto* legs = engine::Sequence::create(
      engine::MoveTo::create(IDLE_PAN_DURATION, getValidMapPosition({scale * width / 2.f, y})),
      engine::MoveTo::create(IDLE_PAN_DURATION,
                             getValidMapPosition({winSize().width - scale * width / 2.f, y})));
  auto* idle = engine::RepeatForever::create(legs);
  // The tag belongs on the repeating action, the one the map runs, for a press to find and stop
  // it.
  idle->setTag(ACTION_IDLE_PAN);
  runAction(idle);
}

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollViewBar;

// A clipping layout that shows part of a larger inner container and lets the finger move it.
//
// Geometry: the inner container is a Layout whose bottom-left corner sits at the inner
// position, in the scroll view's space. It is at least as large as the view. At rest the
// position lies in the valid range: x in [viewWidth − innerWidth, 0], y in [viewHeight −
// innerHeight, 0]; a new container starts with its top-left corner at the view's top-left.
// Children added to the scroll view go into the inner container.
//
// Touch: a finger on the view (or on a child widget that propagates its touches, through
// interceptTouchEvent) runs three overridable steps: handlePressLogic stops any motion,
// handleMoveLogic moves the content with the finger once it has travelled more than
// MOVE_THRESHOLD_INCHES from where it went down, handleReleaseLogic lets it go. A child's
// press is cancelled (its highlight cleared) as soon as its finger passes the threshold. While
// the intercept flag is set the move step is skipped: a subclass that takes the finger for
// something else (dragging an item out) sets it.
//
// Motion after release, stepped by the node's scheduler with the frame's dt:
//   - bounce (on by default): content dragged past an edge follows the finger at half speed and
//     springs back in BOUNCE_BACK_DURATION once released; without bounce it stops at the edge.
//   - inertia (on by default): the content keeps the speed the finger had over its last
//     INERTIA_SAMPLE_TIME and slows down, losing INERTIA_DECAY of its speed per second;
//     past an edge it brakes hard and then bounces back.
//   - timed scrolls (scrollTo...) glide to their target, easing out when attenuated.
// A press stops all of them where they are.
//
// Events (setScrollEventCallback): SCROLLING_BEGAN when a finger starts moving the content,
// SCROLLING for every step the content moves by finger, inertia, bounce or a timed scroll,
// SCROLLING_ENDED when the gesture's motion (with its inertia and bounce) has come to rest,
// SCROLL_TO_TOP / BOTTOM / LEFT / RIGHT when the content arrives at that edge while scrolling,
// BOUNCE_TOP / ... when it springs back from beyond that edge, AUTOSCROLL_ENDED when a timed
// scroll arrives, CONTAINER_MOVED whenever the inner position changes (jumps included).
//
// Percentages: vertical 0 = top, 100 = bottom; horizontal 0 = left, 100 = right.
class ScrollView : public Layout {
 public:
  ScrollView();
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
  enum class EventType {
    SCROLL_TO_TOP,
    SCROLL_TO_BOTTOM,
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    SCROLLING,
    BOUNCE_TOP,
    BOUNCE_BOTTOM,
    BOUNCE_LEFT,
    BOUNCE_RIGHT,
    CONTAINER_MOVED,
    SCROLLING_BEGAN,
    SCROLLING_ENDED,
    AUTOSCROLL_ENDED,
  };
  using EventCallback = std::function<void(Ref* sender, EventType type)>;

  static constexpr float BOUNCE_BACK_DURATION = 0.3f;
  static constexpr float OUT_OF_BOUNDARY_DRAG_FACTOR = 0.5f;
  static constexpr float INERTIA_SAMPLE_TIME = 0.1f;
  // Fraction of the speed kept after one second of inertia.
  static constexpr float INERTIA_DECAY = 0.05f;
  // Fraction kept after one second while past an edge.
  static constexpr float INERTIA_OUT_OF_BOUNDARY_DECAY = 1e-6f;
  // Points per second under which inertia ends.
  static constexpr float INERTIA_STOP_SPEED = 10.f;

  static ScrollView* create();
  bool init() override;

  // ---- direction and container ---------------------------------------------------------------
  virtual void setDirection(Direction direction);
  Direction getDirection() const { return direction_; }
  Layout* getInnerContainer() const { return inner_; }
  // Grown to the view's size where smaller. The content's top edge stays where it is relative
  // to the view's top; the position is then brought into the valid range.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  // As given (it may lie outside the valid range).
  void setInnerContainerPosition(const Vec2& position);
  const Vec2& getInnerContainerPosition() const;
  // The valid range of the inner position.
  Vec2 getMinInnerPosition() const;
  Vec2 getMaxInnerPosition() const;
  // How far the inner position lies outside the valid range, per axis (sign = which side).
  Vec2 getOutOfBoundaryAmount() const;

  // ---- jumps (no motion, clamped to the valid range) --------------------------------------
  void jumpToPosition(const Vec2& innerPosition);
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToTopLeft();
  void jumpToTopRight();
  void jumpToBottomLeft();
  void jumpToBottomRight();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  void jumpToPercentBothDirection(const Vec2& percent);

  // ---- timed scrolls (clamped; time 0 or less jumps) ---------------------------------------
  void scrollToPosition(const Vec2& innerPosition, float time, bool attenuated);
  void scrollToTop(float time, bool attenuated);
  void scrollToBottom(float time, bool attenuated);
  void scrollToLeft(float time, bool attenuated);
  void scrollToRight(float time, bool attenuated);
  void scrollToTopLeft(float time, bool attenuated);
  void scrollToTopRight(float time, bool attenuated);
  void scrollToBottomLeft(float time, bool attenuated);
  void scrollToBottomRight(float time, bool attenuated);
  void scrollToPercentVertical(float percent, float time, bool attenuated);
  void scrollToPercentHorizontal(float percent, float time, bool attenuated);
  void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
  // Stops a timed scroll, inertia or bounce where the content is.
  void stopOverallScroll();
  bool isAutoScrolling() const { return motion_ == Motion::AUTO; }
  bool isInertiaScrolling() const { return motion_ == Motion::INERTIA; }
  // A finger is moving the content, or its motion has not come to rest yet.
  bool isScrolling() const { return gestureScrolling_; }

  float getScrolledPercentVertical() const;
  float getScrolledPercentHorizontal() const;
  Vec2 getScrolledPercentBothDirection() const;

  // ---- behaviour ----------------------------------------------------------------------------
  void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
  bool isBounceEnabled() const { return bounceEnabled_; }
  void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
  bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
  // While set the move step is skipped (see above). Cleared at the end of every touch of the
  // view itself.
  void setInterceptTouch(bool intercept) { interceptTouch_ = intercept; }
  bool isInterceptTouch() const { return interceptTouch_; }

  // ---- scroll bars --------------------------------------------------------------------------
  void setScrollBarEnabled(bool enabled);
  bool isScrollBarEnabled() const { return scrollBarEnabled_; }
  // Both bars (see ScrollViewBar::setPositionFromCorner).
  void setScrollBarPositionFromCorner(const Vec2& position);
  void setScrollBarPositionFromCornerForVertical(const Vec2& position);
  Vec2 getScrollBarPositionFromCornerForVertical() const;
  void setScrollBarPositionFromCornerForHorizontal(const Vec2& position);
  Vec2 getScrollBarPositionFromCornerForHorizontal() const;
  void setScrollBarWidth(float width);
  float getScrollBarWidth() const;
  void setScrollBarColor(const Color3B& color);
  Color3B getScrollBarColor() const;
  void setScrollBarOpacity(std::uint8_t opacity);
  std::uint8_t getScrollBarOpacity() const;
  void setScrollBarAutoHideEnabled(bool enabled);
  bool isScrollBarAutoHideEnabled() const;
  void setScrollBarAutoHideTime(float seconds);
  float getScrollBarAutoHideTime() const;
  ScrollViewBar* getVerticalScrollBar() const { return verticalBar_; }
  ScrollViewBar* getHorizontalScrollBar() const { return horizontalBar_; }

  void setScrollEventCallback(EventCallback callback) { eventCallback_ = std::move(callback); }
  const EventCallback& getScrollEventCallback() const { return eventCallback_; }

  // ---- children go into the inner container ----------------------------------------------
  using Layout::addChild;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  // ---- touch --------------------------------------------------------------------------------
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
  // A finger went down: stop any motion where it is and start following this touch.
  virtual void handlePressLogic(Touch* touch);
  // The finger moved: move the content once it is past the threshold. Skipped while the
  // intercept flag is set (the caller checks).
  virtual void handleMoveLogic(Touch* touch);
  // The finger was lifted (or the gesture is given up): bounce back, glide, or come to rest.
  virtual void handleReleaseLogic(Touch* touch);

  void onEnter() override;

 protected:
  ~ScrollView() override;
  void onSizeChanged() override;
  // A child left the inner container (however it was removed).
  virtual void onInnerChildRemoved(Node* child) { (void)child; }
  // Runs every frame while the view is running: motion and scroll-bar fading.
  virtual void updateScroll(float dt);
  void dispatchScrollEvent(EventType type);

 private:
  class InnerContainer;
  friend class InnerContainer;
  enum class Motion { NONE, INERTIA, AUTO };
  struct Sample {
    double time = 0.0;
    Vec2 delta;
  };

  bool scrollsVertically() const;
  bool scrollsHorizontally() const;
  Vec2 clampToRange(const Vec2& position) const;
  // Moves by delta the way a finger does (half speed past an edge with bounce, stopped at the
  // edge without).
  void dragBy(const Vec2& delta);
  // Sets the inner position; `scrolling` reports SCROLLING and edge arrivals.
  void moveInnerTo(const Vec2& position, bool scrolling);
  void updateEdges(bool report);
  void updateScrollBars();
  void showScrollBars();
  void startAutoScroll(const Vec2& target, float time, bool attenuated, bool bounce);
  void startBounceBack();
  void startInertia(const Vec2& velocity);
  Vec2 releaseVelocity() const;
  void finishGesture();
  void stepAutoScroll(float dt);
  void stepInertia(float dt);
  void placeInnerForNewSize(const Size& oldView, const Size& oldInner);

  Direction direction_ = Direction::VERTICAL;
  Layout* inner_ = nullptr;
  Size requestedInnerSize_;
  Size lastViewSize_;
  bool bounceEnabled_ = true;
  bool inertiaEnabled_ = true;
  bool interceptTouch_ = false;

  // The finger.
  RefPtr<Touch> followed_;
  bool pressed_ = false;
  bool dragging_ = false;
  bool gestureScrolling_ = false;
  std::deque<Sample> samples_;
  double clock_ = 0.0;

  // Motion after release.
  Motion motion_ = Motion::NONE;
  // Changes whenever a motion starts or stops, so that a step can tell that a callback it
  // triggered replaced its motion.
  unsigned motionSerial_ = 0;
  bool autoIsBounce_ = false;
  Vec2 autoStart_;
  Vec2 autoTarget_;
  float autoDuration_ = 0.f;
  float autoElapsed_ = 0.f;
  bool autoAttenuated_ = false;
  Vec2 inertiaVelocity_;

  // At an edge (top, bottom, left, right), for arrival events.
  bool atEdge_[4] = {false, false, false, false};

  bool scrollBarEnabled_ = true;
  ScrollViewBar* verticalBar_ = nullptr;
  ScrollViewBar* horizontalBar_ = nullptr;
  EventCallback eventCallback_;
};

}  // namespace engine::ui

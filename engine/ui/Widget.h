#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace engine::ui {

// The phase a widget reports to its touch callback.
enum class TouchEventType {
  BEGAN = 0,
  // The finger moved, on the widget or off it.
  MOVED = 1,
  // The finger was lifted (a click only when it was lifted on the widget, see Widget).
  ENDED = 2,
  // The system took the touch away (the window lost focus, the application left).
  CANCELED = 3,
};

struct Margin {
  float left = 0.f;
  float top = 0.f;
  float right = 0.f;
  float bottom = 0.f;

  constexpr Margin() = default;
  constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  constexpr bool operator==(const Margin& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Where a child sits across the axis of a row or column layout.
enum class LinearGravity {
  NONE,  // left in a column, top in a row
  LEFT,
  TOP,
  RIGHT,
  BOTTOM,
  CENTER_VERTICAL,
  CENTER_HORIZONTAL,
};

// How a widget wants to be placed by a row or column layout (Layout::Type VERTICAL or
// HORIZONTAL). Other layouts ignore it.
struct LinearLayoutParameter {
  LinearGravity gravity = LinearGravity::NONE;
  Margin margin;
};

// The base of the engine's touchable nodes.
//
// Touch: with touch enabled the widget listens at scene-graph priority (the widget drawn on top
// hears a touch first) and, by default, swallows the touches it claims. It claims a touch that
// begins inside its content rectangle (tested in world space through its whole transform) while
// it, and every ancestor, is visible, it is enabled, and every clipping ancestor (a clipping
// Layout, a ScrollView) contains the point too, so a widget scrolled out of a list cannot be hit.
//
// Highlight: a claimed touch highlights the widget; moving off it clears the highlight, moving
// back on restores it. Releasing while highlighted is a click: the touch callback hears ENDED,
// then the click callback runs. Releasing elsewhere reports ENDED without a click. Anyone may
// clear the highlight during a touch (an ancestor that decided the finger is scrolling it, not
// pressing this widget); the press is then over for the rest of that touch, so returning to the
// widget does not bring the click back.
//
// Propagation: with propagateTouchEvents on (the default) each phase is also handed to the
// nearest ancestor widget's interceptTouchEvent before the widget's own release step runs, so
// a scrolling container can follow a finger that went down on one of its children.
//
// Callbacks run while the widget holds a reference to itself: a callback may remove the widget.
class Widget : public Node {
 public:
  Widget();
  using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Ref* sender)>;

  // How far a finger may wander before a touch counts as a drag rather than a press: 7/160
  // inch, one tenth of a fingertip on a phone.
  static constexpr float MOVE_THRESHOLD_INCHES = 7.f / 160.f;

  static Widget* create();
  bool init() override;

  // ---- state --------------------------------------------------------------------------------
  // A disabled widget claims no touches and shows its disabled look.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Off by default for plain widgets and layouts.
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // On by default: a claimed touch does not reach the nodes drawn under the widget.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallowTouches_; }
  void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
  bool isPropagateTouchEvents() const { return propagateTouchEvents_; }
  // Also the way for an ancestor to cancel the click of a touch in progress (see above).
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }

  // ---- callbacks (one each; setting replaces, an empty function clears) ---------------------
  void setTouchEventCallback(TouchEventCallback callback) {
    touchEventCallback_ = std::move(callback);
  }
  const TouchEventCallback& getTouchEventCallback() const { return touchEventCallback_; }
  void setClickCallback(ClickCallback callback) { clickCallback_ = std::move(callback); }
  const ClickCallback& getClickCallback() const { return clickCallback_; }

  // ---- hit tests ----------------------------------------------------------------------------
  // Whether a world point lies in the content rectangle (edges included).
  virtual bool hitTest(const Vec2& worldPoint) const;
  // Whether every clipping ancestor contains the world point.
  bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
  // Whether this node and all its ancestors are visible.
  bool isAncestorsVisible() const;
  // Whether the widget cuts its children off at its rectangle (Layout's clipping).
  virtual bool isClippingChildren() const { return false; }
  // The nearest ancestor that is a widget, or null.
  Widget* getWidgetParent() const;

  // Where the current (or last) touch began, last moved and ended, in world points.
  const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
  const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
  const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

  // The distance between two design points in inches on the current screen: points × the
  // view's design-to-pixel scale ÷ the screen's dots per inch, per axis.
  static float distanceInInches(const Vec2& a, const Vec2& b);

  // ---- layout -------------------------------------------------------------------------------
  void setLayoutParameter(const LinearLayoutParameter& parameter);
  const LinearLayoutParameter& getLayoutParameter() const { return layoutParameter_; }

  // ---- touch handlers (the listener calls these; overrides call the base) -------------------
  // Claims the touch when it hits (see above); reports BEGAN and propagates it.
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  // A descendant widget `sender` received a touch phase. The default hands it on to this
  // widget's own widget parent when this widget propagates; containers that follow their
  // children's touches (scroll views, a pannable map) override it.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

  void onEnter() override;
  void onExit() override;
  // "enabled" and "touchEnabled": whether a tap on the widget can do anything.
  void addDumpInfo(ValueMap& info) const override;

 protected:
  ~Widget() override;

  // Runs after the content size changed. Overrides call the base; do not set the content size
  // of this widget from here.
  virtual void onSizeChanged();
  void onContentSizeChanged() override { onSizeChanged(); }

  // The steps of a touch, after hit test and propagation. The defaults report to the touch
  // callback (and, for releaseUpEvent, the click callback).
  virtual void pushDownEvent();
  virtual void moveEvent();
  // The finger was lifted on the highlighted widget: a click.
  virtual void releaseUpEvent();
  // The finger was lifted while the widget was not highlighted.
  virtual void releaseOutsideEvent();
  virtual void cancelUpEvent();

  // Visual state changes: normal, pressed (highlighted), disabled.
  virtual void onPressStateChangedToNormal() {}
  virtual void onPressStateChangedToPressed() {}
  virtual void onPressStateChangedToDisabled() {}

  // Calls the visual state hook that matches enabled and highlighted.
  void updatePressState();

  // Hands a phase of sender's touch to the nearest ancestor widget.
  void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
  void reportTouchEvent(TouchEventType type);

 private:
  void registerTouchListener();
  void unregisterTouchListener();
  // Notices a highlight cleared by someone else since the widget last set it.
  void checkPressCancelled();

  bool enabled_ = true;
  bool touchEnabled_ = false;
  bool swallowTouches_ = true;
  bool propagateTouchEvents_ = true;
  bool highlighted_ = false;
  // Between a claimed began and its end.
  bool touching_ = false;
  // The highlight the widget itself last set during this touch.
  bool ownHighlight_ = false;
  bool pressCancelled_ = false;

  Vec2 touchBeganPosition_;
  Vec2 touchMovePosition_;
  Vec2 touchEndPosition_;
  TouchEventCallback touchEventCallback_;
  ClickCallback clickCallback_;
  LinearLayoutParameter layoutParameter_;
  RefPtr<EventListenerTouchOneByOne> touchListener_;
};

}  // namespace engine::ui

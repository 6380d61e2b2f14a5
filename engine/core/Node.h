#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// Flags passed down a visit so that children know which of their cached values went stale.
enum VisitFlags : std::uint32_t {
  VISIT_TRANSFORM_DIRTY = 1u << 0,
  VISIT_CONTENT_SIZE_DIRTY = 1u << 1,
};

using ScheduleCallback = std::function<void(float dt)>;

// The scene-graph node: a transform, children ordered by local z-order (ties keep the order in
// which they were added), a running state, keyed schedules, actions and an opacity / colour that
// may cascade to children.
//
// Coordinates: y grows upwards; rotation is in degrees, clockwise positive. The position is
// where the anchor point sits in the parent (unless the anchor is ignored for positioning, then
// the position is the bottom-left corner).
//
// Tree changes during traversal: adding or removing children from inside a callback (schedule,
// action, touch handler, onEnter/onExit) is allowed. Lifecycle walks iterate over a retained
// snapshot of the children and skip a child that left meanwhile; a node is kept alive while its
// own schedule or update runs, so removing itself from there finishes safely. draw() must not
// change the tree (the visit walks the live list).
//
// Services: a node uses the scheduler, action manager and event dispatcher of the Director that
// existed when it was created, and holds a reference to them, so a node that outlives
// Director::destroyInstance() still tears down safely.
class Node : public Ref {
 public:
  Node();
  static constexpr int INVALID_TAG = -1;

  static Node* create();
  // Runs once after construction from create(). Subclasses call the base first.
  virtual bool init();
  ~Node() override;

  // ---- geometry -------------------------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
  void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  // Normalised: (0, 0) bottom-left, (1, 1) top-right of the content size.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const;
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }
  virtual void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  virtual void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  // The X scale; callers that use it assume uniform scale.
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }

  // ---- identity ---------------------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  // A non-owning slot for the owner's bookkeeping.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  // An owned slot: retained while set.
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return userObject_.get(); }

  // ---- children ---------------------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  const Vector<Node*>& getChildren() const { return children_; }
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // The scene this node is in, or null when it is not in one.
  Scene* getScene() const;

  void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);
  // With cleanup, the child's actions, schedules and listeners are dropped for good (cleanup());
  // without, they stay and resume when the child is added somewhere else.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }
  void reorderChild(Node* child, int localZOrder);
  // Sorts children by (local z-order, order of arrival) when the order changed.
  void sortAllChildren();
  // Increases whenever a child is added or re-ordered; ties in z-order keep this order.
  std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

  // ---- lifecycle --------------------------------------------------------------------------
  bool isRunning() const { return running_; }
  // Whether onEnterTransitionDidFinish ran since the last onEnter.
  bool isTransitionFinished() const { return transitionFinished_; }
  // The node joined a running scene. Calls the children after itself. Subclasses call the base.
  virtual void onEnter();
  // A transition into the scene finished (or the scene was shown without one).
  virtual void onEnterTransitionDidFinish();
  // A transition away from the scene started (also just before onExit). Children first.
  virtual void onExitTransitionDidStart();
  // The node leaves the running scene. Calls the children first, then stops itself (the reverse
  // of onEnter). Subclasses call the base.
  virtual void onExit();
  // Drops actions, schedules and event listeners of this node and its subtree for good.
  virtual void cleanup();

  // ---- transforms -------------------------------------------------------------------------
  const AffineTransform& getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // As above, relative to the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
  // The content rectangle transformed into the parent's space (axis-aligned bounds).
  Rect getBoundingBox() const;

  // ---- opacity and colour -----------------------------------------------------------------
  virtual void setOpacity(std::uint8_t opacity);
  std::uint8_t getOpacity() const { return realOpacity_; }
  // The opacity after cascading from the ancestors that cascade theirs.
  std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return realColor_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  virtual void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // ---- schedules --------------------------------------------------------------------------
  // Every frame.
  void schedule(const ScheduleCallback& callback, const std::string& key);
  // Every `interval` seconds (0 = every frame).
  void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
  // First call after `delay`, then `repeat` more calls every `interval`
  // (Scheduler::REPEAT_FOREVER for no end).
  void schedule(const ScheduleCallback& callback, float interval, unsigned int repeat, float delay,
                const std::string& key);
  void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Calls update(dt) every frame, before the keyed schedules.
  void scheduleUpdate();
  void unscheduleUpdate();
  // Runs every frame once scheduleUpdate() was called. Do not read the wall clock here: use dt,
  // or pause and manual clocks in tests break.
  virtual void update(float dt);

  // ---- scene dump -------------------------------------------------------------------------
  // Facts a scripted session's scene dump reports for this node under "info" (a tile's number
  // and cell, a popup's type, a toggle's state). Called only while a dump is written, on the
  // main thread; add entries, never change the node. Override and call the base first.
  virtual void addDumpInfo(ValueMap& info) const;
  // The text a dump reports under "text" (a label's or a button's caption); empty for most.
  virtual std::string getDumpText() const { return {}; }

  // ---- actions ----------------------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;
  std::size_t getNumberOfRunningActionsByTag(int tag) const;

  // Pauses this node's schedules, actions and event listeners (not its children's) until
  // resume(). The pause is the node's own: leaving and re-entering a scene keeps it. A node that
  // is not running is paused anyway.
  virtual void pause();
  virtual void resume();
  bool isPaused() const { return paused_; }

  // ---- drawing ----------------------------------------------------------------------------
  // Walks this subtree in draw order: children with negative z, this node, the others.
  // `renderer` may be null (logic-only runs); then nothing is drawn but transforms update.
  virtual void visit(Renderer* renderer, const AffineTransform& parentTransform,
                     std::uint32_t parentFlags);
  // Appends this node's own drawing to the renderer. `transform` is node → world (design
  // points). Runs during visit; do not change the tree here.
  virtual void draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags);

  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;

 protected:
  // Called after the content size changed (layout hook for subclasses).
  virtual void onContentSizeChanged() {}
  // Recomputes the node → world transform cache during visit; returns the visit flags.
  std::uint32_t processParentFlags(const AffineTransform& parentTransform,
                                   std::uint32_t parentFlags);
  const AffineTransform& getCachedWorldTransform() const { return worldTransform_; }
  void setTransformDirty() { transformDirty_ = transformUpdated_ = true; }

 private:
  void insertChild(Node* child, int localZOrder);
  void detachChild(Node* child, bool cleanup);
  void updateCascadeOpacity();
  void updateCascadeColor();
  // Schedules, actions and listeners run only while the node is running and not paused.
  bool servicesPaused() const { return paused_ || !running_; }
  void pauseServices();
  void resumeServices();

  // Grouped by use: the first block is what every frame's visit and transform touch, so it
  // stays within the first cache lines of the object.
  mutable bool transformDirty_ = true;
  // The local transform changed since the last visit: the subtree's world transforms are stale.
  bool transformUpdated_ = true;
  bool contentSizeDirty_ = true;
  bool visible_ = true;
  bool reorderChildDirty_ = false;
  bool ignoreAnchorPointForPosition_ = false;
  bool running_ = false;
  bool paused_ = false;
  int localZOrder_ = 0;
  float rotation_ = 0.f;
  float scaleX_ = 1.f;
  float scaleY_ = 1.f;
  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  mutable AffineTransform transform_;
  AffineTransform worldTransform_;
  Vector<Node*> children_;
  Node* parent_ = nullptr;

  RefPtr<Scheduler> scheduler_;
  RefPtr<ActionManager> actionManager_;
  RefPtr<EventDispatcher> eventDispatcher_;
  std::uint64_t orderOfArrival_ = 0;
  bool transitionFinished_ = false;

  int tag_ = INVALID_TAG;
  std::string name_;
  void* userData_ = nullptr;
  RefPtr<Ref> userObject_;

  std::uint8_t realOpacity_ = 255;
  std::uint8_t displayedOpacity_ = 255;
  Color3B realColor_ = Color3B::WHITE;
  Color3B displayedColor_ = Color3B::WHITE;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
};

}  // namespace engine

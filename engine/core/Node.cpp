/*
 * Implements the scene-graph node, a tree in which a parent lists its children and each child
 * points back at it. Geometry setters only mark the node as changed; visit() later walks down from
 * the root, rebuilds stale world transforms, sorts the children and draws them behind and in front
 * of their parent. Opacity and colour are instead pushed down the tree as soon as they change.
 * Enter, exit and cleanup calls walk copies of the child lists, because handlers may edit the
 * tree, and they resume, pause or remove the node's timers and actions in the shared services.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine {

namespace {

// Stamps every insertion and re-order, so equal z-orders keep the order in which children came.
std::uint64_t gNextArrival = 0;

// Multiplies two channels as fractions of 255 and rounds down, so 255 leaves a value unchanged and
// 0 clears it. For example, 200 scaled by 128 is 25600 / 255, which gives 100.
std::uint8_t scaleChannel(std::uint8_t value, std::uint8_t by) {
  return static_cast<std::uint8_t>(static_cast<unsigned>(value) * by / 255u);
}

// cos and sin of a clockwise angle in degrees. Quarter turns are exact, so a node turned by
// 90° has an axis-aligned box without float dust in it.
void clockwiseCosSin(float degrees, float& c, float& s) {
  const float quarters = degrees / 90.f;
  // Exact in float below 2^24; a NaN or infinity fails the range test.
  if (std::fabs(quarters) < 16777216.f) {
    // The cast drops the fraction, so the comparison below holds only for whole quarter turns: 45°
    // gives 0.5 against 0 and takes the general path.
    const int whole = static_cast<int>(quarters);
    if (static_cast<float>(whole) == quarters) {
      static constexpr float kCos[] = {1.f, 0.f, -1.f, 0.f};
      static constexpr float kSin[] = {0.f, -1.f, 0.f, 1.f};
      // A C++ remainder keeps the sign of the dividend, hence the + 4. For -90°, whole is -1, the
      // remainder is -1 and q becomes 3, which reads cos 0 and sin 1.
      const int q = (whole % 4 + 4) % 4;
      c = kCos[q];
      s = kSin[q];
      return;
    }
  }
  // The standard functions take counter-clockwise radians, so the clockwise angle is negated.
  const float radians = -degrees * std::numbers::pi_v<float> / 180.f;
  c = std::cos(radians);
  s = std::sin(radians);
}

}  // namespace

Node* Node::create() { return createRef<Node>(); }

Node::Node() {
  // getInstance() builds the Director when there is none, so creating a node is enough to bring
  // the services up.
  Director* director = Director::getInstance();
  scheduler_ = director->getScheduler();
  actionManager_ = director->getActionManager();
  eventDispatcher_ = director->getEventDispatcher();
}

bool Node::init() { return true; }

Node::~Node() {
  // Children may outlive this node through other references. Without a cleared back pointer they
  // would climb into freed memory, and insertChild() would refuse them elsewhere.
  for (Node* child : children_) child->parent_ = nullptr;
  children_.clear();
  userObject_.reset();
  // Normally cleanup() did this; a node that is simply released must not leave callbacks that
  // point at it behind.
  if (scheduler_) scheduler_->unscheduleAllForTarget(this);
  if (actionManager_) actionManager_->removeAllActionsFromTarget(this);
  if (eventDispatcher_) eventDispatcher_->removeEventListenersForTarget(this);
  eventDispatcher_.reset();
  actionManager_.reset();
  scheduler_.reset();
}

// ---- geometry -----------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  if (position == position_) return;
  position_ = position;
  setTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  if (anchor == anchorPoint_) return;
  anchorPoint_ = anchor;
  setTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

// The anchor is a fraction of the size, so a resize also makes the transform stale: with anchor x
// 0.5, growing from 100 to 200 wide moves the pivot from 50 to 100. The hook runs last and sees
// the new size.
void Node::setContentSize(const Size& size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  setTransformDirty();
  contentSizeDirty_ = true;
  onContentSizeChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == ignoreAnchorPointForPosition_) return;
  ignoreAnchorPointForPosition_ = ignore;
  setTransformDirty();
}

void Node::setScale(float scale) {
  scaleX_ = scaleY_ = scale;
  setTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  setTransformDirty();
}

void Node::setScaleX(float scaleX) {
  scaleX_ = scaleX;
  setTransformDirty();
}

void Node::setScaleY(float scaleY) {
  scaleY_ = scaleY;
  setTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  setTransformDirty();
}

void Node::setVisible(bool visible) {
  // A hidden subtree is not visited, so it missed its ancestors' moves meanwhile.
  if (visible && !visible_) transformUpdated_ = true;
  visible_ = visible;
}

void Node::setUserObject(Ref* object) { userObject_ = object; }

// ---- children -----------------------------------------------------------------------------

void Node::addChild(Node* child) {
  if (child) addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
  // insertChild() refuses a child that already has a parent, so such a child must keep its tag as
  // well.
  if (child && !child->parent_) child->tag_ = tag;
  insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child && !child->parent_) child->name_ = name;
  insertChild(child, localZOrder);
}

// The addChild() overloads end here. The parent link and the inherited opacity and colour are in
// place before onEnter(), so an enter handler sees the child fully attached.
void Node::insertChild(Node* child, int localZOrder) {
  if (!child || child == this) {
    Logger::warning("core", "Node::addChild: no child, or the node itself");
    return;
  }
  if (child->parent_) {
    Logger::warning("core", "Node::addChild: the child has a parent; remove it from there first");
    return;
  }
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = ++gNextArrival;
  // Checking the last child is enough: in a sorted list it has the highest z-order, and an
  // unsorted list already carries the flag. After children at 0 and 5, adding another 5 needs no
  // sort, while adding 3 does.
  if (!children_.empty() && children_.back()->localZOrder_ > localZOrder) reorderChildDirty_ = true;
  children_.pushBack(child);
  child->parent_ = this;
  // The cached world transform was computed for another place in the tree, so the next visit has
  // to rebuild it under this parent.
  child->transformUpdated_ = true;
  if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
  if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
  if (running_) {
    // An enter handler may remove the child again and drop the list's reference; this one keeps
    // the object alive for the check below.
    RefPtr<Node> keep(child);
    child->onEnter();
    // While this node is still in its transition, the child waits and is told together with its
    // siblings by onEnterTransitionDidFinish(). Its running flag is read again because its own
    // enter handler may have taken it out.
    if (transitionFinished_ && child->running_) child->onEnterTransitionDidFinish();
  }
}

// Searches direct children only. With duplicate tags the first in list order wins, and a later
// sort can change which one that is.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

// Climbs to the topmost ancestor. A detached branch, whose root is not a Scene, gives null.
Scene* Node::getScene() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  // The child may be the caller (removeFromParent from its own callback): it must survive
  // until this returns even though its parent's reference goes.
  RefPtr<Node> keep(child);
  if (child->running_) {
    // The exit calls come before the link is cut, so the handlers can still reach the parent and
    // the scene.
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // An exit handler may already have moved or removed it.
  if (child->parent_ != this) return;
  // Without cleanup the child keeps its timers and actions, paused by onExit(), and they go on
  // once it is added to a running parent again, unless pause() was called on it.
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  // Only a cascading parent has tinted the child; full opacity and white bring back the child's
  // own values.
  if (cascadeOpacity_) child->updateDisplayedOpacity(255);
  if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
  children_.eraseObject(child);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  if (children_.empty()) return;
  // Exit handlers may add or remove children during the loop, so it walks a copy. The parent is
  // checked before the exit calls, in case a sibling's handler moved the child, and after them, in
  // case its own did.
  Vector<Node*> leaving(children_);
  for (Node* child : leaving) {
    if (child->parent_ != this) continue;
    if (child->running_) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (child->parent_ != this) continue;
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    if (cascadeOpacity_) child->updateDisplayedOpacity(255);
    if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
  }
  // What is still ours was added by an exit handler while the others left.
  Vector<Node*> staying;
  // Copying in list order keeps reorderChildDirty_ meaningful: what remains of a sorted list is
  // still sorted.
  for (Node* child : children_)
    if (child->parent_ == this) staying.pushBack(child);
  children_.swap(staying);
}

void Node::setLocalZOrder(int z) {
  if (z == localZOrder_) return;
  // The parent has to mark its list for sorting. A node without a parent just stores the value,
  // which addChild(child) picks up later.
  if (parent_)
    parent_->reorderChild(this, z);
  else
    localZOrder_ = z;
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  child->localZOrder_ = localZOrder;
  // The new stamp moves the child behind siblings of equal z-order, even when its z-order stays
  // the same: with A, B and C all at 0, reordering A to 0 gives B, C, A after the next sort.
  child->orderOfArrival_ = ++gNextArrival;
  reorderChildDirty_ = true;
}

// Sorting waits until the list is needed in order, so many z-order changes between two visits cost
// one sort. Arrival stamps never repeat among siblings, so the result is well defined although
// std::sort is not stable.
void Node::sortAllChildren() {
  if (!reorderChildDirty_) return;
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  reorderChildDirty_ = false;
}

// ---- lifecycle ----------------------------------------------------------------------------

void Node::pauseServices() {
  // Covers timers and actions only; event listeners are paused separately, in pause().
  scheduler_->pauseTarget(this);
  actionManager_->pauseTarget(this);
}

void Node::resumeServices() {
  scheduler_->resumeTarget(this);
  actionManager_->resumeTarget(this);
}

void Node::onEnter() {
  transitionFinished_ = false;
  // Set before the children enter, so that a child added by one of their handlers enters at once
  // through insertChild(). Its transition call then waits, because transitionFinished_ is still
  // false.
  running_ = true;
  // A node stopped by pause() stays stopped when it enters the tree, until resume() is called.
  if (!paused_) resumeServices();
  // A snapshot: an enter handler may add or remove siblings. A child added meanwhile entered
  // through addChild already; one that left is skipped.
  Vector<Node*> children(children_);
  for (Node* child : children)
    if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  // Raised before the children are told: a child added by one of their handlers gets the call from
  // insertChild(), and since the copy below does not contain it, it gets it once.
  transitionFinished_ = true;
  Vector<Node*> children(children_);
  for (Node* child : children)
    if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  Vector<Node*> children(children_);
  for (Node* child : children)
    if (child->parent_ == this && child->running_) child->onExitTransitionDidStart();
  transitionFinished_ = false;
}

// Children exit before their parent, the reverse of onEnter(), so this node still counts as
// running while their handlers execute.
void Node::onExit() {
  Vector<Node*> children(children_);
  for (Node* child : children)
    if (child->parent_ == this && child->running_) child->onExit();
  pauseServices();
  running_ = false;
  transitionFinished_ = false;
}

// Removes the actions, timers and listeners of the whole subtree but leaves the tree itself
// linked. It does not exit a running node; detachChild() makes the exit calls first.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  eventDispatcher_->removeEventListenersForTarget(this);
  Vector<Node*> children(children_);
  for (Node* child : children)
    if (child->parent_ == this) child->cleanup();
}

// ---- transforms ---------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
  if (transformDirty_) {
    const Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    // Ignoring the anchor for positioning puts the bottom-left corner at the position; the
    // anchor stays the pivot of rotation and scale.
    if (ignoreAnchorPointForPosition_) {
      x += anchor.x;
      y += anchor.y;
    }
    float c = 1.f, s = 0.f;
    if (rotation_ != 0.f) clockwiseCosSin(rotation_, c, s);
    // translate(x, y) · rotate · scale · translate(-anchor)
    transform_.a = c * scaleX_;
    transform_.b = s * scaleX_;
    transform_.c = -s * scaleY_;
    transform_.d = c * scaleY_;
    // Chosen so that the anchor lands on (x, y). For a 100 by 50 node with anchor (0.5, 0.5),
    // position (200, 100), scale 2 and no rotation, the anchor is (50, 25), so tx = 200 - 100 =
    // 100 and ty = 100 - 50 = 50; the anchor then maps to 2 · 50 + 100 = 200 and 2 · 25 + 50 =
    // 100.
    transform_.tx = x - (transform_.a * anchor.x + transform_.c * anchor.y);
    transform_.ty = y - (transform_.b * anchor.x + transform_.d * anchor.y);
    transformDirty_ = false;
  }
  return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
  return getNodeToParentTransform().inverted();
}

// Multiplies the local transforms up to the root instead of returning worldTransform_, which is
// only as recent as the last visit. The result is therefore right immediately after a setter, at
// the cost of one product per ancestor.
AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // The parent goes on the left, as in processParentFlags(): the node's own transform applies
  // first and the root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor instead of the bottom-left corner: in a 100 by 50 node anchored at its
// centre, the node point (70, 30) becomes (20, 5).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2{};
}

// The box is in the parent's coordinates and covers this node's content size; children reaching
// beyond it do not widen it.
Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect{0.f, 0.f, contentSize_.width, contentSize_.height});
}

// ---- opacity and colour -------------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity) {
  realOpacity_ = opacity;
  updateCascadeOpacity();
}

void Node::updateCascadeOpacity() {
  // A parent that does not cascade counts as fully opaque, whatever its own opacity.
  const std::uint8_t parentOpacity =
      parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
  // Computed from the untouched real value each time, so rounding does not build up: a real 200
  // under a parent at 128 shows as 100, and returns to 200 when the parent is back at 255.
  displayedOpacity_ = scaleChannel(realOpacity_, parentOpacity);
  // Without cascading the walk stops here, and the subtree keeps the values it has.
  if (cascadeOpacity_)
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (enabled == cascadeOpacity_) return;
  cascadeOpacity_ = enabled;
  if (enabled) {
    // The flag is already set, so this also reaches the children.
    updateCascadeOpacity();
  } else {
    // The children stop following this node and return to their own opacity, still passing it on
    // to their cascading subtrees.
    for (Node* child : children_) child->updateDisplayedOpacity(255);
  }
}

void Node::setColor(const Color3B& color) {
  realColor_ = color;
  updateCascadeColor();
}

void Node::updateCascadeColor() {
  const Color3B parentColor =
      parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE;
  updateDisplayedColor(parentColor);
}

// Works like the opacity version, one channel at a time: a real colour of (200, 100, 50) under a
// parent showing (128, 255, 0) becomes (100, 100, 0).
void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_.r = scaleChannel(realColor_.r, parentColor.r);
  displayedColor_.g = scaleChannel(realColor_.g, parentColor.g);
  displayedColor_.b = scaleChannel(realColor_.b, parentColor.b);
  if (cascadeColor_)
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (enabled == cascadeColor_) return;
  cascadeColor_ = enabled;
  if (enabled) {
    updateCascadeColor();
  } else {
    for (Node* child : children_) child->updateDisplayedColor(Color3B::WHITE);
  }
}

// ---- schedules ----------------------------------------------------------------------------

void Node::schedule(const ScheduleCallback& callback, const std::string& key) {
  schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
  schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
  // The other schedule() overloads and scheduleOnce() end here, so an empty callback is ignored
  // for them too.
  if (!callback) return;
  // The node lives through its own callback, so the callback may remove it from its parent.
  scheduler_->schedule(callback, this, interval, repeat, delay, servicesPaused(), key, this);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
  schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
  // The lambda holds a bare pointer, which is why the destructor must unschedule everything
  // registered for this node.
  Node* self = this;
  scheduler_->scheduleUpdate([self](float dt) { self->update(dt); }, this, 0, servicesPaused(),
                             this);
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::update(float dt) { (void)dt; }

void Node::addDumpInfo(ValueMap& info) const { (void)info; }

// ---- actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // ActionManager::pauseTarget() has no effect on a target without actions, so the paused state is
  // handed over with the first one; otherwise an action started on a paused node would run.
  actionManager_->addAction(action, this, servicesPaused());
  return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
  // removeAction() looks up the target through the action itself, so without this test one node
  // could stop another's action.
  if (action && action->getOriginalTarget() == this) actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager_->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
  return actionManager_->getNumberOfRunningActionsInTarget(this);
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
  return actionManager_->getNumberOfRunningActionsByTag(this, tag);
}

void Node::pause() {
  // Remembered even outside a running tree, so that a later onEnter() does not resume the
  // services. Children are not paused along with the node.
  paused_ = true;
  pauseServices();
  eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
  paused_ = false;
  // A node that is not running keeps its timers and actions paused; onEnter() resumes them once it
  // is.
  if (running_) resumeServices();
  eventDispatcher_->resumeEventListenersForTarget(this);
}

// ---- drawing ------------------------------------------------------------------------------

std::uint32_t Node::processParentFlags(const AffineTransform& parentTransform,
                                       std::uint32_t parentFlags) {
  std::uint32_t flags = parentFlags;
  if (transformUpdated_) flags |= VISIT_TRANSFORM_DIRTY;
  if (contentSizeDirty_) flags |= VISIT_CONTENT_SIZE_DIRTY;
  // The flag is passed on through the returned value, so one moved node makes every visited
  // descendant rebuild its world transform. When neither the node nor an ancestor changed, the
  // cached one stays valid.
  if (flags & VISIT_TRANSFORM_DIRTY) worldTransform_ = parentTransform * getNodeToParentTransform();
  transformUpdated_ = false;
  contentSizeDirty_ = false;
  return flags;
}

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform,
                 std::uint32_t parentFlags) {
  // Returns before the dirty marks are cleared, so changes made while hidden are still pending
  // when the node is shown.
  if (!visible_) return;
  const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
  // Both loops below depend on this order, and i carries over between them. With children at -2,
  // -1, 0 and 3, the first two are drawn, then this node, then the other two on top.
  sortAllChildren();
  // By index and re-checking the size: draw() must not change the tree, but a broken one must
  // not walk off the end either.
  std::size_t i = 0;
  for (; i < children_.size(); ++i) {
    Node* child = children_[i];
    if (child->localZOrder_ >= 0) break;
    child->visit(renderer, worldTransform_, flags);
  }
  // Without a renderer the walk still updates transforms and child order; only the drawing is left
  // out.
  if (renderer) draw(renderer, worldTransform_, flags);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, worldTransform_, flags);
}

void Node::draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) {
  (void)renderer;
  (void)transform;
  (void)flags;
}

Scheduler* Node::getScheduler() const { return scheduler_.get(); }

ActionManager* Node::getActionManager() const { return actionManager_.get(); }

EventDispatcher* Node::getEventDispatcher() const { return eventDispatcher_.get(); }

}  // namespace engine

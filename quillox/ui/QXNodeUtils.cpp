/*
 * Builds full-window nodes, measures and hit-tests nodes in world space, and walks subtrees to
 * switch pausing and cascading. The box helpers all rest on getBoundingBoxInWorld, which works
 * from a node's position, anchor and size, while the polygon path goes through getPolygon, which
 * applies the node's whole transform; the two hit tests can therefore disagree on a scaled or
 * rotated node. Nothing is remembered between calls. Sizes are read once, at the call, so a node
 * set up here does not follow a later change of the window or of the node it was measured from.
 */
#include "quillox/ui/QXNodeUtils.h"

#include <algorithm>

#include "engine/actions/FrameAnimation.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace {

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

}  // namespace

engine::Node* QXNodeUtils::createZeroSizeNode(engine::Node* node) {
  node->setAnchorPoint(engine::Vec2::ZERO);
  node->setPosition(engine::Vec2::ZERO);
  node->setContentSize(engine::Size::ZERO);
  return node;
}

engine::Node* QXNodeUtils::createWinSizeNode(engine::Node* node) {
  node->setAnchorPoint(engine::Vec2::ZERO);
  node->setPosition(engine::Vec2::ZERO);
  node->setContentSize(winSize());
  return node;
}

engine::ui::Widget* QXNodeUtils::createTouchNode() {
  engine::ui::Widget* widget = engine::ui::Widget::create();
  widget->setTouchEnabled(true);
  // The helper returns a plain Node pointer, so the result is ignored and the widget is returned
  // from its own variable.
  createWinSizeNode(widget);
  return widget;
}

engine::ui::Widget* QXNodeUtils::createTouchNode(const engine::Color4B& color) {
  engine::ui::Widget* widget = createTouchNode();
  const engine::Size size = winSize();
  widget->addChild(engine::LayerColor::create(color, size.width, size.height));
  return widget;
}

engine::Node* QXNodeUtils::createSwallowMultiTouchNode() {
  engine::Node* node = createZeroSizeNode(engine::Node::create());
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch, and with swallowing on a claimed touch goes no further.
  // Finger ids start at 0, so id 0 is declined and passes on, while ids 1, 2 and up stop here.
  listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) { return touch->getId() > 0; };
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  return node;
}

engine::LayerColor* QXNodeUtils::createBackgroundNode(engine::Node* node,
                                                      const engine::Color4B& color) {
  engine::LayerColor* layer = engine::LayerColor::create(color);
  // Needed for the anchor set next to count when the layer is placed.
  layer->setIgnoreAnchorPointForPosition(false);
  layer->setAnchorPoint(engine::Vec2::ZERO);
  layer->setPosition(engine::Vec2::ZERO);
  layer->setContentSize(node->getContentSize());
  return layer;
}

// Sets the scale from the unscaled content size instead of multiplying the current one, so
// repeated calls do not add up. Content of 200 x 50 shown at 100 x 100 gets scales 0.5 and 2; the
// proportions are not kept. Both content dimensions must be non-zero, as they are the divisors.
void QXNodeUtils::scale(engine::Node* node, const engine::Size& size) {
  const engine::Size& content = node->getContentSize();
  node->setScaleX(size.width / content.width);
  node->setScaleY(size.height / content.height);
}

// The band starts at world x = 0. With an area 640 wide and boxes reaching from 100 to 300, the
// shift is (320 - 100) - 100 = 120, which puts the group at 220 to 420. All nodes get the same
// shift, so the gaps between them stay.
void QXNodeUtils::alignCenterHorizontal(const engine::Size& area,
                                        const std::vector<engine::Node*>& nodes) {
  if (nodes.empty()) return;
  float minX = 0.f, maxX = 0.f;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const engine::Rect box = getBoundingBoxInWorld(nodes[i]);
    // The first box seeds both limits; comparing it with the initial 0 would stretch the group to
    // x = 0.
    minX = i == 0 ? box.getMinX() : std::min(minX, box.getMinX());
    maxX = i == 0 ? box.getMaxX() : std::max(maxX, box.getMaxX());
  }
  const float shift = (area.width / 2.f - (maxX - minX) / 2.f) - minX;
  for (engine::Node* node : nodes) node->setPositionX(node->getPositionX() + shift);
}

void QXNodeUtils::alignCenterHorizontal(const std::vector<engine::Node*>& nodes) {
  alignCenterHorizontal(winSize(), nodes);
}

// Finds the lower-left corner, then grows the box about its centre, whatever the anchor is. A 40 x
// 20 node at (100, 100) with a middle anchor has its corner at (80, 90); with both factors 2 the
// result starts at (60, 80) and measures 80 x 40.
engine::Rect QXNodeUtils::getBoundingBoxInWorld(engine::Node* node, float scaleX, float scaleY) {
  engine::Vec2 p = node->getPosition();
  const engine::Size s = node->getContentSize();
  // Outside a running scene the position stays in the parent's coordinates, so boxes of running
  // and non-running nodes should not be compared.
  if (node->isRunning() && node->getParent()) p = node->getParent()->convertToWorldSpace(p);
  p = p - node->getAnchorPointInPoints();
  const engine::Vec2 centre{p.x + s.width * 0.5f, p.y + s.height * 0.5f};
  const engine::Size scaled{s.width * scaleX, s.height * scaleY};
  return engine::Rect{centre.x - scaled.width * 0.5f, centre.y - scaled.height * 0.5f, scaled.width,
                      scaled.height};
}

engine::Rect QXNodeUtils::getBoundingBoxInWorld(engine::Node* node, bool useScale) {
  return useScale ? getBoundingBoxInWorld(node, node->getScaleX(), node->getScaleY())
                  : getBoundingBoxInWorld(node, 1.f, 1.f);
}

// Covers direct children only, hidden ones included, and counts the gaps between them: boxes
// spanning 0 to 50 and 80 to 120 give a width of 120.
engine::Size QXNodeUtils::getChildrenBoundingSize(engine::Node* node) {
  // Seeds of plus and minus 2^31 lie beyond normal coordinates, so the first child's box replaces
  // all four.
  float minX = 2147483648.f, minY = 2147483648.f;
  float maxX = -2147483648.f, maxY = -2147483648.f;
  for (engine::Node* child : node->getChildren()) {
    const engine::Rect box = getBoundingBoxInWorld(child);
    minX = std::min(minX, box.getMinX());
    minY = std::min(minY, box.getMinY());
    maxX = std::max(maxX, box.getMaxX());
    maxY = std::max(maxY, box.getMaxY());
  }
  return {maxX - minX, maxY - minY};
}

bool QXNodeUtils::hasVisibleParents(const engine::Node* node) {
  for (const engine::Node* n = node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

bool QXNodeUtils::isPointInside(engine::Node* node, const engine::Vec2& point, bool usePolygon) {
  // This path needs a node with a parent, since getPolygon converts through it; the box path does
  // not.
  if (usePolygon) return containsPoint(getPolygon(node), point);
  const engine::Rect box = getBoundingBoxInWorld(node);
  return point.x >= box.getMinX() && point.x <= box.getMaxX() && point.y >= box.getMinY() &&
         point.y <= box.getMaxY();
}

bool QXNodeUtils::isTouchInside(engine::Node* node, engine::Touch* touch, bool usePolygon) {
  return isPointInside(node, touch->getLocation(), usePolygon);
}

// Each corner goes through the node's own transform and then the parent's conversion to world
// space. The corners are listed in order around the rectangle, because containsPoint treats
// neighbouring entries as edges.
std::vector<engine::Vec2> QXNodeUtils::getPolygon(engine::Node* node) {
  const engine::Size s = node->getContentSize();
  const engine::AffineTransform& toParent = node->getNodeToParentTransform();
  engine::Node* parent = node->getParent();
  std::vector<engine::Vec2> polygon;
  for (const engine::Vec2& corner : {engine::Vec2{0.f, 0.f}, engine::Vec2{s.width, 0.f},
                                     engine::Vec2{s.width, s.height}, engine::Vec2{0.f, s.height}})
    polygon.push_back(parent->convertToWorldSpace(toParent.apply(corner)));
  return polygon;
}

// Counts the edges crossed to the left of the point; an odd count means inside. For the square (0,
// 0) to (10, 10), point (5, 5) passes only the left edge and is inside, while (15, 5) passes two
// and is outside. Points on the left or bottom side of that square count as outside, other points
// on the right or top side as inside.
bool QXNodeUtils::containsPoint(const std::vector<engine::Vec2>& polygon,
                                const engine::Vec2& point) {
  bool inside = false;
  const std::size_t n = polygon.size();
  // Starting j at the last vertex includes the closing edge. With an empty polygon n - 1 wraps
  // around, but the loop ends before j is used.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const engine::Vec2& a = polygon[i];
    const engine::Vec2& b = polygon[j];
    // One end of the height range is open and the other closed, so a vertex shared by a rising
    // pair of edges is counted once. A horizontal edge can satisfy neither half, which keeps the
    // division below from having a zero divisor.
    if (((point.y > a.y && point.y <= b.y) || (point.y > b.y && point.y <= a.y)) &&
        point.x > a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x))
      inside = !inside;
  }
  return inside;
}

bool QXNodeUtils::containsPoint(const std::vector<engine::Vec2>& polygon,
                                const std::vector<engine::Vec2>& points) {
  // An empty list of points gives false.
  return std::any_of(points.begin(), points.end(),
                     [&](const engine::Vec2& p) { return containsPoint(polygon, p); });
}

bool QXNodeUtils::containsPoint(const std::vector<engine::Vec2>& polygon,
                                const engine::Rect& rect) {
  return containsPoint(polygon, std::vector<engine::Vec2>{{rect.getMinX(), rect.getMinY()},
                                                          {rect.getMaxX(), rect.getMinY()},
                                                          {rect.getMaxX(), rect.getMaxY()},
                                                          {rect.getMinX(), rect.getMaxY()}});
}

void QXNodeUtils::recursivePause(engine::Node* node) {
  node->pause();
  for (engine::Node* child : node->getChildren()) recursivePause(child);
}

// No earlier state is recorded, so nodes that were already paused before recursivePause are
// resumed as well.
void QXNodeUtils::recursiveResume(engine::Node* node) {
  node->resume();
  for (engine::Node* child : node->getChildren()) recursiveResume(child);
}

void QXNodeUtils::recursivePauseSchedulerAndActions(engine::Node* node) {
  node->getScheduler()->pauseTarget(node);
  node->getActionManager()->pauseTarget(node);
  for (engine::Node* child : node->getChildren()) recursivePauseSchedulerAndActions(child);
}

// Resumes the whole subtree without regard to which nodes were paused individually beforehand.
void QXNodeUtils::recursiveResumeSchedulerAndActions(engine::Node* node) {
  node->getScheduler()->resumeTarget(node);
  node->getActionManager()->resumeTarget(node);
  for (engine::Node* child : node->getChildren()) recursiveResumeSchedulerAndActions(child);
}

// Reaches only the children present now; a node added later keeps its own setting.
void QXNodeUtils::recursiveCascadeOpacityEnabled(engine::Node* node, bool enabled) {
  node->setCascadeOpacityEnabled(enabled);
  for (engine::Node* child : node->getChildren()) recursiveCascadeOpacityEnabled(child, enabled);
}

void QXNodeUtils::recursiveCascadeColorEnabled(engine::Node* node, bool enabled) {
  node->setCascadeColorEnabled(enabled);
  for (engine::Node* child : node->getChildren()) recursiveCascadeColorEnabled(child, enabled);
}

void QXNodeUtils::setButtonImage(engine::ui::Button* button, const std::string& normal,
                                 const std::string& pressed, const std::string& disabled) {
  if (!button) return;
  button->loadTextures(normal, pressed, disabled);
}

// The delay applies to the whole animation: four files at 0.1 play for 0.4 seconds. An empty list
// gives an animation to which no frames were added.
engine::FrameAnimation* QXNodeUtils::createAnimation(const std::vector<std::string>& files,
                                                     float delayPerUnit) {
  engine::FrameAnimation* animation = engine::FrameAnimation::create();
  for (const std::string& file : files) animation->addSpriteFrameWithFile(file);
  animation->setDelayPerUnit(delayPerUnit);
  return animation;
}

/*
 * Checks the static node helpers: world boxes and hit tests, visibility through ancestors,
 * touch-blocking nodes, placing and aligning, pausing of subtrees, and frame animations. Small
 * trees come from box, which hangs plain nodes under the scene or a given parent, and counter
 * supplies a widget that tells whether a touch got through. The expected numbers are worked out by
 * hand from position, size and anchor, so a change to a box call means recomputing them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/FrameAnimation.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/Button.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/ui/QXUIInfo.h"
#include "tests/quillox/ui/ToolkitUiFixture.h"

namespace quillox::test {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

class QXNodeUtilsTest : public ToolkitUiTest {
 protected:
  // With no parent given the node goes under the scene. The parent then holds it, so a test that
  // detaches the node must keep its own reference.
  engine::Node* box(const Vec2& position, const Size& size, const Vec2& anchor,
                    engine::Node* parent = nullptr) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    (parent ? parent : scene_)->addChild(node);
    return node;
  }
  // A widget that counts the touches that reach it.
  engine::ui::Widget* counter(int& began) {
    engine::ui::Widget* widget = engine::ui::Widget::create();
    widget->setTouchEnabled(true);
    // Without this the widget would keep touches to itself, and the counter would disturb what it
    // measures.
    widget->setSwallowTouches(false);
    widget->setContentSize({720.f, 1280.f});
    // The counter is captured by reference, so the caller's variable must live as long as touches
    // can reach the widget.
    widget->setTouchEventCallback([&began](engine::Ref*, engine::ui::TouchEventType type) {
      if (type == engine::ui::TouchEventType::BEGAN) ++began;
    });
    scene_->addChild(widget);
    return widget;
  }
};

TEST_F(QXNodeUtilsTest, WorldBoxesIgnoreTheNodesOwnScaleAndScaleAboutTheCentreWhenAsked) {
  engine::Node* node = box({100.f, 100.f}, {50.f, 20.f}, {0.5f, 0.5f});
  node->setScale(3.f);
  node->setRotation(30.f);
  // The anchor is the centre, so the corner is 100 - 25 = 75 and 100 - 10 = 90; the node's scale
  // of 3 and its rotation leave no trace.
  EXPECT_EQ(QXNodeUtils::getBoundingBoxInWorld(node), (Rect{75.f, 90.f, 50.f, 20.f}));
  // Explicit factors grow the box about its centre: width 50 becomes 100, so the left side moves
  // from 75 to 50.
  EXPECT_EQ(QXNodeUtils::getBoundingBoxInWorld(node, 2.f, 2.f), (Rect{50.f, 80.f, 100.f, 40.f}));
  // With true the node's own scale of 3 is the factor, giving 150 × 60 about the same centre; the
  // rotation is still left out.
  EXPECT_EQ(QXNodeUtils::getBoundingBoxInWorld(node, true), (Rect{25.f, 70.f, 150.f, 60.f}));

  // Inside a moved parent only the position goes to world space, and only while running.
  engine::Node* parent = box({200.f, 300.f}, {10.f, 10.f}, {0.f, 0.f});
  parent->setScale(2.f);
  engine::Node* child = box({10.f, 10.f}, {40.f, 40.f}, {0.f, 0.f}, parent);
  // The parent doubles the child's offset: 200 + 2 × 10 = 220 and 300 + 2 × 10 = 320. The size
  // stays 40, as the parent's scale is not applied to it.
  EXPECT_EQ(QXNodeUtils::getBoundingBoxInWorld(child), (Rect{220.f, 320.f, 40.f, 40.f}));
  // Removal drops the parent's hold on the child; this reference keeps it alive for the check
  // after it.
  engine::RefPtr<engine::Node> keep(child);
  child->removeFromParentAndCleanup(false);
  EXPECT_EQ(QXNodeUtils::getBoundingBoxInWorld(child), (Rect{10.f, 10.f, 40.f, 40.f}));

  engine::Node* group = box({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f});
  box({10.f, 20.f}, {30.f, 30.f}, {0.f, 0.f}, group);
  box({100.f, -10.f}, {20.f, 10.f}, {0.f, 0.f}, group);
  // The children span x 10..120 and y -10..50 together, so the gap between them counts and the
  // size is 110 × 60.
  EXPECT_EQ(QXNodeUtils::getChildrenBoundingSize(group), (Size{110.f, 60.f}));
}

TEST_F(QXNodeUtilsTest, TheBoxTestTakesEveryEdgeWhileThePolygonTestDropsTheBottomAndLeft) {
  engine::Node* node = box({100.f, 100.f}, {100.f, 50.f}, {0.f, 0.f});
  struct Point {
    Vec2 p;
    bool inBox;
    bool inPolygon;
  };
  // The node covers x 100..200, y 100..150. The polygon test takes the right and top edges but not
  // the left and bottom ones, so of two boxes side by side just one claims a point on the shared
  // edge.
  const Point points[] = {
      {{150.f, 125.f}, true, true},   // middle
      {{100.f, 125.f}, true, false},  // left edge: px = xi does not cross
      {{200.f, 125.f}, true, true},   // right edge
      {{150.f, 100.f}, true, false},  // bottom edge: py = yi = yj never flips
      {{150.f, 150.f}, true, true},   // top edge
      {{99.9f, 125.f}, false, false}, {{150.f, 150.1f}, false, false},
  };
  for (const Point& c : points) {
    EXPECT_EQ(QXNodeUtils::isPointInside(node, c.p), c.inBox) << c.p.x << "," << c.p.y;
    EXPECT_EQ(QXNodeUtils::isPointInside(node, c.p, true), c.inPolygon) << c.p.x << "," << c.p.y;
  }

  // A turned square: its bounding box's corner is no longer inside the picture.
  engine::Node* diamond = box({400.f, 400.f}, {100.f, 100.f}, {0.5f, 0.5f});
  diamond->setRotation(45.f);
  // Turned by 45° the square reaches 50 × √2, about 70.7, from its centre along each axis. The
  // point 60 above the centre is inside; for (440, 440) the offsets add up to 80, which is
  // outside.
  EXPECT_TRUE(QXNodeUtils::isPointInside(diamond, {400.f, 460.f}, true));
  EXPECT_FALSE(QXNodeUtils::isPointInside(diamond, {440.f, 440.f}, true));
  // The plain box test ignores the rotation: x and y 350..450 still contain the point.
  EXPECT_TRUE(QXNodeUtils::isPointInside(diamond, {440.f, 440.f}));
}

TEST_F(QXNodeUtilsTest, PolygonsContainARectangleOnlyThroughOneOfItsCorners) {
  const std::vector<Vec2> square{{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}, {0.f, 10.f}};
  // The rectangle's corner (5, 5) lies in the square, and one corner is enough.
  EXPECT_TRUE(QXNodeUtils::containsPoint(square, Rect{5.f, 5.f, 20.f, 20.f}));
  EXPECT_FALSE(QXNodeUtils::containsPoint(square, Rect{-5.f, -5.f, 30.f, 30.f}))
      << "around the polygon, no corner inside";
  EXPECT_FALSE(QXNodeUtils::containsPoint(square, Rect{20.f, 20.f, 5.f, 5.f}));
  EXPECT_TRUE(QXNodeUtils::containsPoint(square, std::vector<Vec2>{{50.f, 50.f}, {5.f, 5.f}}));
  // An empty list has no point that could be inside, and an empty polygon contains nothing.
  EXPECT_FALSE(QXNodeUtils::containsPoint(square, std::vector<Vec2>{}));
  EXPECT_FALSE(QXNodeUtils::containsPoint(std::vector<Vec2>{}, Vec2{0.f, 0.f}));
}

TEST_F(QXNodeUtilsTest, AnInvisibleAncestorHidesANodeThatIsVisibleItself) {
  engine::Node* outer = box({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
  engine::Node* middle = box({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, outer);
  engine::Node* inner = box({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, middle);
  EXPECT_TRUE(QXNodeUtils::hasVisibleParents(inner));
  // Hiding the outermost box leaves the inner node's own flag alone, so the helper has to walk up
  // through more than one level.
  outer->setVisible(false);
  EXPECT_TRUE(inner->isVisible());
  EXPECT_FALSE(QXNodeUtils::hasVisibleParents(inner));
  // A null node has no hidden ancestor, so the answer is true.
  EXPECT_TRUE(QXNodeUtils::hasVisibleParents(nullptr));
}

TEST_F(QXNodeUtilsTest, TouchNodesBlockTheWindowAndTheMultiTouchNodePassesOnlyTheFirstFinger) {
  int below = 0;
  // Added first, so the nodes under test lie above it and can take touches before it.
  counter(below);
  engine::Node* single = QXNodeUtils::createSwallowMultiTouchNode();
  EXPECT_EQ(single->getContentSize(), Size::ZERO);
  scene_->addChild(single);
  down({100.f, 100.f});
  down2({300.f, 300.f});
  EXPECT_EQ(below, 1) << "the second finger is taken away";
  up({100.f, 100.f});
  up2({300.f, 300.f});
  // Gone before the next part, so that the blocker alone accounts for what the counter sees.
  single->removeFromParent();

  engine::ui::Widget* blocker = QXNodeUtils::createTouchNode(engine::Color4B{0, 0, 0, 127});
  EXPECT_EQ(blocker->getContentSize(), (Size{720.f, 1280.f}));
  ASSERT_EQ(blocker->getChildrenCount(), 1u);
  auto* dim = dynamic_cast<engine::LayerColor*>(blocker->getChildren().at(0));
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->getContentSize(), (Size{720.f, 1280.f}));
  EXPECT_EQ(dim->getOpacity(), 127);
  scene_->addChild(blocker);
  below = 0;
  tap({5.f, 5.f});
  tap({715.f, 1275.f});
  EXPECT_EQ(below, 0) << "the blocker swallows the whole window";
}

TEST_F(QXNodeUtilsTest, PlacesSizesAndAlignsNodes) {
  engine::Node* panel = box({0.f, 0.f}, {300.f, 200.f}, {0.5f, 0.5f});
  engine::LayerColor* background = QXNodeUtils::createBackgroundNode(panel, {1, 2, 3, 4});
  EXPECT_EQ(background->getContentSize(), (Size{300.f, 200.f}));
  // A layer that ignores its anchor would be placed by its corner; this one is placed by its
  // anchor like a plain node.
  EXPECT_FALSE(background->isIgnoreAnchorPointForPosition());
  // The helper only builds the node; the caller has to add it.
  EXPECT_EQ(background->getParent(), nullptr);

  // The second argument is a target size, not a factor: 600 / 300 = 2 and 50 / 200 = 0.25. The
  // axes are fitted apart, so the proportions are not kept.
  QXNodeUtils::scale(panel, {600.f, 50.f});
  EXPECT_EQ(panel->getScaleX(), 2.f);
  EXPECT_EQ(panel->getScaleY(), 0.25f);

  // Two nodes spanning x 0..300 are centred in the 720-point window: shifted by 210.
  engine::Node* a = box({50.f, 0.f}, {100.f, 10.f}, {0.5f, 0.f});
  engine::Node* b = box({300.f, 0.f}, {100.f, 10.f}, {1.f, 0.f});
  QXNodeUtils::alignCenterHorizontal({a, b});
  EXPECT_EQ(a->getPositionX(), 260.f);
  EXPECT_EQ(b->getPositionX(), 510.f);
  QXNodeUtils::alignCenterHorizontal({});

  // The argument's nines do not carry over: the new node has its own zero size and position.
  engine::Node* zero = QXNodeUtils::createZeroSizeNode(box({9.f, 9.f}, {9.f, 9.f}, {1.f, 1.f}));
  EXPECT_EQ(zero->getContentSize(), Size::ZERO);
  EXPECT_EQ(zero->getPosition(), Vec2::ZERO);
  EXPECT_EQ(QXNodeUtils::createWinSizeNode(zero)->getContentSize(), (Size{720.f, 1280.f}));

  engine::Node* placed = engine::Node::create();
  placed->setTag(3);
  placed->setLocalZOrder(4);
  QXUIInfo({0.5f, 1.f}, {10.f, 20.f}, "x.png").apply(placed);
  EXPECT_EQ(placed->getTag(), 3) << "tag -1 keeps the tag";
  EXPECT_EQ(placed->getLocalZOrder(), 4) << "z-order 0 keeps the z-order";
  EXPECT_EQ(placed->getAnchorPoint(), (Vec2{0.5f, 1.f}));
  EXPECT_EQ(placed->getPosition(), (Vec2{10.f, 20.f}));
  QXUIInfo(7, {0.f, 0.f}, {1.f, 1.f}, "", false).apply(placed);
  EXPECT_EQ(placed->getTag(), 7);
  EXPECT_FALSE(placed->isVisible());
  // Visibility has no keep-as-is value, unlike tag and z-order: applying a record writes it, so
  // this one shows a node hidden by the record before.
  QXUIInfo(8, 9).apply(placed);
  EXPECT_EQ(placed->getLocalZOrder(), 9);
  EXPECT_TRUE(placed->isVisible()) << "the record's default visibility applies";
}

TEST_F(QXNodeUtilsTest, PausesSubtreesWholeOrOnlyTheirSchedulesAndActions) {
  engine::Node* parent = box({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f});
  engine::Node* child = box({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, parent);
  child->runAction(engine::MoveBy::create(1.f, {60.f, 0.f}));
  int ticks = 0;
  child->schedule([&](float) { ++ticks; }, "tick");
  int began = 0;
  engine::ui::Widget* widget = counter(began);
  // counter put the widget under the scene; it moves below child so that a pause walking down from
  // parent reaches it.
  widget->removeFromParentAndCleanup(false);
  child->addChild(widget);

  QXNodeUtils::recursivePauseSchedulerAndActions(parent);
  frames(10);
  EXPECT_EQ(child->getPositionX(), 0.f);
  EXPECT_EQ(ticks, 0);
  tap({5.f, 5.f});
  EXPECT_EQ(began, 1) << "listeners keep running";
  QXNodeUtils::recursiveResumeSchedulerAndActions(parent);
  frames(10);
  EXPECT_GT(child->getPositionX(), 0.f);
  // One tick for each of the 10 resumed frames; those missed during the pause are not made up.
  EXPECT_EQ(ticks, 10);

  QXNodeUtils::recursivePause(parent);
  // Read after the pause, since the child has already moved by an amount the test does not fix.
  const float x = child->getPositionX();
  frames(5);
  tap({5.f, 5.f});
  EXPECT_EQ(child->getPositionX(), x);
  EXPECT_EQ(began, 1) << "the whole pause stops the listeners too";
  QXNodeUtils::recursiveResume(parent);
  tap({5.f, 5.f});
  EXPECT_EQ(began, 2);

  QXNodeUtils::recursiveCascadeOpacityEnabled(parent, true);
  QXNodeUtils::recursiveCascadeColorEnabled(parent, true);
  // The widget is two levels below parent, so the setting must have passed through child.
  EXPECT_TRUE(widget->isCascadeOpacityEnabled());
  EXPECT_TRUE(widget->isCascadeColorEnabled());
}

TEST_F(QXNodeUtilsTest, BuildsFrameAnimationsAndSetsButtonImages) {
  const std::string a = writeImage("a.png", 8, 8, {255, 0, 0, 255});
  const std::string b = writeImage("b.png", 8, 8, {0, 255, 0, 255});
  engine::FrameAnimation* animation = QXNodeUtils::createAnimation({a, b, a}, 0.2f);
  EXPECT_EQ(animation->getFrameCount(), 3u);
  // The 0.2 s are per frame: 3 × 0.2 = 0.6. The repeated picture counts as a frame of its own.
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.6f);

  engine::ui::Button* button = engine::ui::Button::create();
  QXNodeUtils::setButtonImage(button, a, b, "");
  EXPECT_TRUE(button->hasPressedTexture());
  // An empty name leaves that state without a texture.
  EXPECT_FALSE(button->hasDisabledTexture());
  QXNodeUtils::setButtonImage(nullptr, a, b, "");
}

}  // namespace
}  // namespace quillox::test

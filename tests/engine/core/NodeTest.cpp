/*
 * Checks how engine nodes place themselves, order and own their children, enter and leave the
 * running scene, pass on opacity and colour, and run schedules, actions and listeners. The tests
 * hang nodes under the fixture's scene_, then either read state straight back or step the director
 * with frames() and look at what the callbacks left behind. RecordingNode and a few local Node
 * subclasses write into a shared log, so order is tested by comparing whole lists of entries. The
 * tests near the end compare the count of live objects before and after, which ties node removal
 * to the release of what the node held.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Renderer.h"
#include "tests/engine/core/CoreFixture.h"

namespace engine {
namespace {

using test::DirectorTest;
using test::kFrame;
using test::Log;
using test::RecordingNode;

// Absolute, not relative: it has to absorb float rounding in rotated values of around 100, such as
// the 106.06602 of the eighth-turn case.
constexpr float kTolerance = 1e-4f;

// Uses EXPECT rather than ASSERT, so one failing component does not hide the other. The failure is
// reported at the line in here, not at the caller's.
void expectNear(const Vec2& actual, const Vec2& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
  EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
  EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

// Fixture for the tests that need a scene. log_ is one list shared by the recording nodes of a
// test, so entries from different nodes interleave in the order they really happened.
class NodeTest : public DirectorTest {
 protected:
  Log log_;

  // Visits the scene with a renderer so that draw() runs; returns the draw order.
  Log drawOrder() {
    Renderer renderer;
    // Drops whatever enter or exit entries came before, so a test that still needs those must
    // compare log_ before it calls drawOrder().
    log_.clear();
    scene_->visit(&renderer, AffineTransform::IDENTITY, 0);
    Log draws;
    // Keeps only the draw entries and cuts the five characters of ":draw", so "z-1:draw" becomes
    // "z-1" and an entry such as "p:enter" is passed over.
    for (const std::string& entry : log_)
      if (entry.ends_with(":draw")) draws.push_back(entry.substr(0, entry.size() - 5));
    return draws;
  }
};

// ---- transforms -----------------------------------------------------------------------------

struct TransformCase {
  const char* name;
  Vec2 position;
  Vec2 anchor;
  // When true, position places the bottom-left corner instead of the anchor. The anchor still acts
  // as the pivot for rotation.
  bool ignoreAnchor;
  float scaleX, scaleY;
  float rotation;
  // Where the node's local points land in its parent, and its box there.
  Vec2 localPoint;
  // Used in both directions: localPoint must map to it, and it must map back to localPoint. That
  // needs an invertible transform, so a case with a zero scale does not fit this table.
  Vec2 inParent;
  Rect boundingBox;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TransformCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

// Separate from NodeTest because the parameter interface is wanted only by the table-driven test;
// the scene and log_ are not needed here.
class NodeTransform : public DirectorTest, public testing::WithParamInterface<TransformCase> {};

// A 100 × 50 node placed by each combination of the transform's parts.
TEST_P(NodeTransform, MapsLocalPointsIntoTheParentAndBack) {
  const TransformCase& c = GetParam();
  // The node is never given a parent: the transform to the parent depends on the node's own
  // properties alone.
  Node* node = Node::create();
  node->setContentSize({100.f, 50.f});
  node->setPosition(c.position);
  node->setAnchorPoint(c.anchor);
  node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
  node->setScale(c.scaleX, c.scaleY);
  node->setRotation(c.rotation);
  expectNear(node->getNodeToParentTransform().apply(c.localPoint), c.inParent);
  expectNear(node->getParentToNodeTransform().apply(c.inParent), c.localPoint);
  expectNear(node->getBoundingBox(), c.boundingBox);
}

// The rows are positional, in the field order of TransformCase. In AnchorInTheMiddle the anchor is
// local (50, 25) and lands on (10, 20), so the box starts at (10 - 50, 20 - 25) = (-40, -5). In
// RotationPivotsOnTheAnchor the corner is (-50, -25) from the anchor; a half turn makes that (50,
// 25), and adding (200, 100) gives (250, 125). The eighth turn spans y from -70.71 to 35.36, hence
// a height of 106.07. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Node, NodeTransform,
                         testing::Values(TransformCase{"AnchorAtBottomLeft",
                                                       {10, 20},
                                                       {0, 0},
                                                       false,
                                                       1,
                                                       1,
                                                       0,
                                                       {0, 0},
                                                       {10, 20},
                                                       {10, 20, 100, 50}},
                                         TransformCase{"AnchorInTheMiddle",
                                                       {10, 20},
                                                       {0.5f, 0.5f},
                                                       false,
                                                       1,
                                                       1,
                                                       0,
                                                       {50, 25},
                                                       {10, 20},
                                                       {-40, -5, 100, 50}},
                                         TransformCase{"IgnoredAnchorPutsTheCornerAtThePosition",
                                                       {10, 20},
                                                       {0.5f, 0.5f},
                                                       true,
                                                       1,
                                                       1,
                                                       0,
                                                       {0, 0},
                                                       {10, 20},
                                                       {10, 20, 100, 50}},
                                         TransformCase{"ScaleAroundTheAnchor",
                                                       {0, 0},
                                                       {0.5f, 0.5f},
                                                       false,
                                                       2,
                                                       3,
                                                       0,
                                                       {100, 50},
                                                       {100, 75},
                                                       {-100, -75, 200, 150}},
                                         // Clockwise: the local x axis turns to point down.
                                         TransformCase{"QuarterTurnIsClockwise",
                                                       {0, 0},
                                                       {0, 0},
                                                       false,
                                                       1,
                                                       1,
                                                       90,
                                                       {100, 0},
                                                       {0, -100},
                                                       {0, -100, 50, 100}},
                                         TransformCase{"NegativeRotationIsCounterClockwise",
                                                       {0, 0},
                                                       {0, 0},
                                                       false,
                                                       1,
                                                       1,
                                                       -90,
                                                       {100, 0},
                                                       {0, 100},
                                                       {-50, 0, 50, 100}},
                                         TransformCase{"RotationPivotsOnTheAnchor",
                                                       {200, 100},
                                                       {0.5f, 0.5f},
                                                       false,
                                                       1,
                                                       1,
                                                       180,
                                                       {0, 0},
                                                       {250, 125},
                                                       {150, 75, 100, 50}},
                                         TransformCase{"IgnoredAnchorStillPivotsRotation",
                                                       {0, 0},
                                                       {0.5f, 0.5f},
                                                       true,
                                                       1,
                                                       1,
                                                       180,
                                                       {0, 0},
                                                       {100, 50},
                                                       {0, 0, 100, 50}},
                                         TransformCase{"MirroredByNegativeScale",
                                                       {0, 0},
                                                       {0, 0},
                                                       false,
                                                       -1,
                                                       1,
                                                       0,
                                                       {100, 50},
                                                       {-100, 50},
                                                       {-100, 0, 100, 50}},
                                         TransformCase{"EighthTurnWidensTheBox",
                                                       {0, 0},
                                                       {0, 0},
                                                       false,
                                                       1,
                                                       1,
                                                       45,
                                                       {100, 0},
                                                       {70.71068f, -70.71068f},
                                                       {0, -70.71068f, 106.06602f, 106.06602f}}),
                         [](const auto& info) { return info.param.name; });

// Chains two transforms: inner is rotated about its centre, outer is scaled and moved. The
// expected values hold only if the child's transform is applied first and the parent's second.
TEST_F(NodeTest, WorldConversionsFollowTheParentChain) {
  Node* outer = child(scene_);
  outer->setPosition(100.f, 200.f);
  outer->setScale(2.f);
  Node* inner = Node::create();
  inner->setContentSize({10.f, 20.f});
  inner->setAnchorPoint({0.5f, 0.5f});
  inner->setPosition(30.f, 40.f);
  inner->setRotation(90.f);
  outer->addChild(inner);

  // inner's centre sits at (30, 40) in outer, which doubles it from (100, 200).
  expectNear(inner->convertToWorldSpace({5.f, 10.f}), {160.f, 280.f});
  // The AR variants measure from the anchor instead of the corner. With a middle anchor on a 10 ×
  // 20 node, AR (0, 0) is the same point as plain (5, 10).
  expectNear(inner->convertToWorldSpaceAR({0.f, 0.f}), {160.f, 280.f});
  expectNear(inner->convertToNodeSpace({160.f, 280.f}), {5.f, 10.f});
  expectNear(inner->convertToNodeSpaceAR({160.f, 280.f}), {0.f, 0.f});
  // One local unit up (y) turns clockwise to +x in outer, then doubles.
  expectNear(inner->convertToWorldSpace({5.f, 11.f}), {162.f, 280.f});
  // The world box of the rotated child: 20 wide and 10 tall in outer, doubled.
  expectNear(inner->getNodeToWorldTransform().apply(Rect{0, 0, 10, 20}), {140, 270, 40, 20});
  // The box in the parent leaves out the parent's scale: a quarter turn makes 10 × 20 into 20 × 10
  // around (30, 40), so it starts at (20, 35). Doubling that and adding (100, 200) gives the world
  // box above.
  expectNear(inner->getBoundingBox(), {20, 35, 20, 10});

  // Moving the parent moves the child's world position without touching the child.
  outer->setPosition(0.f, 0.f);
  // Now (30, 40) is doubled from the origin, giving (60, 80). A world transform remembered from
  // before the move would still give (160, 280).
  expectNear(inner->convertToWorldSpaceAR({0.f, 0.f}), {60.f, 80.f});
  const AffineTransform roundTrip =
      inner->getWorldToNodeTransform() * inner->getNodeToWorldTransform();
  expectNear(roundTrip.apply({3.f, 4.f}), {3.f, 4.f});
}

// ---- children -------------------------------------------------------------------------------

TEST_F(NodeTest, VisitDrawsByZOrderThenArrivalWithTheParentBetween) {
  // The children are added out of z order on purpose, and z1-a and z1-b have others between them,
  // so the result shows both the sorting and that equal z values keep their arrival order.
  // Negative z draws before the parent, zero and above after it.
  RecordingNode* parent = RecordingNode::create("parent", &log_);
  scene_->addChild(parent);
  parent->addChild(RecordingNode::create("z1-a", &log_), 1);
  parent->addChild(RecordingNode::create("z-1", &log_), -1);
  parent->addChild(RecordingNode::create("z1-b", &log_), 1);
  parent->addChild(RecordingNode::create("z0", &log_), 0);
  auto* lowest = RecordingNode::create("z-2", &log_);
  parent->addChild(lowest, -2);
  EXPECT_EQ(drawOrder(), (Log{"z-2", "z-1", "parent", "z0", "z1-a", "z1-b"}));

  // Re-ordering to an existing z puts the node last among its equals.
  lowest->setLocalZOrder(1);
  EXPECT_EQ(drawOrder(), (Log{"z-1", "parent", "z0", "z1-a", "z1-b", "z-2"}));
  // By now the visit has left the child list in draw order, so front() is z-1. In arrival order it
  // would have been z1-a.
  parent->reorderChild(parent->getChildren().front(), 5);
  EXPECT_EQ(drawOrder().back(), "z-1");
}

// Hiding a node must also silence its child, although the child itself stays visible.
TEST_F(NodeTest, InvisibleNodesSkipTheirSubtreeAndNullRendererDrawsNothing) {
  RecordingNode* hidden = RecordingNode::create("hidden", &log_);
  hidden->addChild(RecordingNode::create("under-hidden", &log_));
  scene_->addChild(hidden);
  scene_->addChild(RecordingNode::create("shown", &log_));
  hidden->setVisible(false);
  EXPECT_EQ(drawOrder(), (Log{"shown"}));

  // drawOrder() leaves its own entries in log_, among them "shown:draw", which would fail the loop
  // below.
  log_.clear();
  frames(3);  // the director visits with no renderer
  for (const std::string& entry : log_) EXPECT_FALSE(entry.ends_with(":draw")) << entry;
}

// draw() receives the node → world transform that the visit keeps up to date.
TEST_F(NodeTest, HiddenSubtreeCatchesUpWithItsParentWhenShownAgain) {
  // Keeps the transform of the latest draw. If a visit skips the node, the old value stays.
  struct WorldProbe : Node {
    AffineTransform drawnWith;
    void draw(Renderer*, const AffineTransform& transform, std::uint32_t) override {
      drawnWith = transform;
    }
  };
  Node* parent = child(scene_);
  Node* hidden = child(parent);
  // new leaves the test holding a reference. addChild takes the tree's own, and the release()
  // below gives the first one up, after which leaf lives only as long as the tree keeps it.
  auto* leaf = new WorldProbe();
  leaf->setPosition(1.f, 2.f);
  hidden->addChild(leaf);
  leaf->release();
  Renderer renderer;
  scene_->visit(&renderer, AffineTransform::IDENTITY, 0);
  expectNear(leaf->drawnWith.apply({0.f, 0.f}), {1.f, 2.f});

  hidden->setVisible(false);
  parent->setPosition(50.f, 60.f);
  // This visit handles the parent's move while the hidden subtree is skipped. At the next visit
  // the parent has not moved again, so the subtree must have some lasting sign that it is out of
  // date; otherwise leaf would still draw at (1, 2) instead of (1 + 50, 2 + 60).
  scene_->visit(&renderer, AffineTransform::IDENTITY, 0);
  hidden->setVisible(true);
  scene_->visit(&renderer, AffineTransform::IDENTITY, 0);
  expectNear(leaf->drawnWith.apply({0.f, 0.f}), {51.f, 62.f});
}

// The third argument of addChild picks the overload: a number is stored as the tag, a string as
// the name. A lookup that finds nothing returns null.
TEST_F(NodeTest, AddAndRemoveByTagAndName) {
  Node* tagged = Node::create();
  Node* named = Node::create();
  scene_->addChild(tagged, 0, 42);
  scene_->addChild(named, 3, "label");
  EXPECT_EQ(scene_->getChildByTag(42), tagged);
  EXPECT_EQ(scene_->getChildByName("label"), named);
  EXPECT_EQ(named->getLocalZOrder(), 3);
  EXPECT_EQ(tagged->getParent(), scene_);
  EXPECT_EQ(tagged->getScene(), scene_);
  EXPECT_EQ(scene_->getChildByTag(7), nullptr);

  // A child that already has a parent is refused, not moved.
  Node* other = child(scene_);
  other->addChild(tagged);
  EXPECT_EQ(tagged->getParent(), scene_);

  scene_->removeChildByTag(42);
  scene_->removeChildByName("label");
  // Only other is left, which shows that each removal took out just the child it matched.
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
  EXPECT_EQ(scene_->getChildByTag(42), nullptr);
}

// Removing without cleanup keeps a child's schedules for its next parent; with
// cleanup they are gone for good.
TEST_F(NodeTest, RemovalWithoutCleanupKeepsSchedules) {
  Node* first = child(scene_);
  Node* second = child(scene_);
  int ticks = 0;
  // Both nodes use the key "tick". Keys are kept per node, so neither schedule replaces the other.
  second->schedule([&](float) { ++ticks; }, "tick");

  // Removal drops the scene's reference, so the test holds its own to go on using first while it
  // has no parent.
  first->retain();
  first->schedule([&](float) { ++ticks; }, "tick");
  first->removeFromParentAndCleanup(false);
  EXPECT_FALSE(first->isRunning());
  EXPECT_TRUE(first->isScheduled("tick"));
  frames(2);
  // Both ticks come from second. After first is added back, one frame ticks both nodes and the
  // count goes from 2 to 4.
  EXPECT_EQ(ticks, 2) << "the removed node is paused while out of the scene";
  scene_->addChild(first);
  frames(1);
  EXPECT_EQ(ticks, 4);

  // Removes with cleanup this time. The retained reference keeps first alive, so its lack of
  // schedules can still be asked for before the release.
  first->removeFromParent();
  EXPECT_FALSE(first->isScheduled("tick"));
  first->release();
  EXPECT_TRUE(second->isScheduled("tick"));
}

TEST_F(NodeTest, RemoveAllChildrenDetachesEveryChild) {
  Node* a = child(scene_);
  Node* b = child(scene_);
  // The references are taken before the removal, because the pointers are read afterwards, when
  // the scene no longer holds the children.
  a->retain();
  b->retain();
  scene_->removeAllChildrenWithCleanup(false);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_FALSE(b->isRunning());
  a->release();
  b->release();
}

// ---- lifecycle ------------------------------------------------------------------------------

TEST_F(NodeTest, LifecycleHooksWalkTheSubtreeInOrder) {
  // The three levels are joined while the parent is outside the scene, so nothing is logged until
  // addChild brings in the whole subtree. Each stage then runs through all levels before the next
  // begins: g has entered before p gets enterDone.
  RecordingNode* parent = RecordingNode::create("p", &log_);
  parent->addChild(RecordingNode::create("c", &log_));
  parent->getChildren().front()->addChild(RecordingNode::create("g", &log_));
  scene_->addChild(parent);
  EXPECT_EQ(log_,
            (Log{"p:enter", "c:enter", "g:enter", "p:enterDone", "c:enterDone", "g:enterDone"}));
  log_.clear();
  // Leaving has three stages, with cleanup last, after the whole subtree has exited.
  parent->removeFromParent();
  EXPECT_EQ(log_, (Log{"p:exitStart", "c:exitStart", "g:exitStart", "p:exit", "c:exit", "g:exit",
                       "p:cleanup", "c:cleanup", "g:cleanup"}));
}

// Children stop before their parent and start after it, so a child's handlers always find
// its parent running.
TEST_F(NodeTest, ChildrenSeeTheirParentRunningWhileTheyEnterAndExit) {
  // Samples the parent's state after the base onEnter and before the base onExit, the moments when
  // a subclass's own code would normally run.
  struct Watcher : Node {
    std::vector<bool>* seen = nullptr;
    void onEnter() override {
      Node::onEnter();
      seen->push_back(getParent()->isRunning());
    }
    void onExit() override {
      seen->push_back(getParent()->isRunning());
      Node::onExit();
    }
  };
  std::vector<bool> seen;
  Node* parent = Node::create();
  auto* watcher = new Watcher();
  // Must be set before the parent joins the scene: onEnter writes through this pointer, and it
  // starts out null.
  watcher->seen = &seen;
  parent->addChild(watcher);
  watcher->release();
  scene_->addChild(parent);
  parent->removeFromParent();
  // Two entries, one for entering and one for leaving, so a missed hook fails as well as a stopped
  // parent.
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

// A node added to a running parent gets both enter hooks inside addChild, with no frame needed.
// Under a parent that is not running it gets neither.
TEST_F(NodeTest, ChildAddedToARunningNodeEntersAtOnce) {
  RecordingNode* late = RecordingNode::create("late", &log_);
  scene_->addChild(late);
  EXPECT_TRUE(late->isRunning());
  EXPECT_EQ(log_, (Log{"late:enter", "late:enterDone"}));
  Node* detached = Node::create();
  detached->addChild(RecordingNode::create("off", &log_));
  EXPECT_EQ(log_.size(), 2u) << "nothing enters outside a running scene";
}

// ---- opacity and colour ----------------------------------------------------------------------

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
  // A node's own opacity is what was set on it; the displayed one also takes in its ancestors, and
  // only through parents that have the cascade enabled. The grandchild is there to show that the
  // cascade stops at the first node without it.
  Node* parent = child(scene_);
  Node* kid = child(parent);
  Node* grandkid = child(kid);
  kid->setOpacity(128);
  grandkid->setOpacity(200);
  parent->setOpacity(128);
  EXPECT_EQ(kid->getDisplayedOpacity(), 128) << "no cascade yet";

  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(kid->getDisplayedOpacity(), 64);  // 128 × 128 / 255
  EXPECT_EQ(grandkid->getDisplayedOpacity(), 200) << "kid does not cascade";
  // The grandchild is scaled by kid's displayed 64, not by kid's own 128, which would have given
  // 100. The fraction is dropped: 200 × 64 / 255 is 50.2.
  kid->setCascadeOpacityEnabled(true);
  EXPECT_EQ(grandkid->getDisplayedOpacity(), 50);  // 200 × 64 / 255
  // At 255 the parent no longer dims anything, so kid shows its own 128 and the grandchild 200 ×
  // 128 / 255 = 100. No rounding loss from the earlier values carries over, since each result is
  // worked out from the nodes' own opacities.
  parent->setOpacity(255);
  EXPECT_EQ(grandkid->getDisplayedOpacity(), 100);
  EXPECT_EQ(kid->getOpacity(), 128);

  // A newcomer takes the cascade at once; one that leaves gets its own opacity back.
  Node* newcomer = Node::create();
  newcomer->setOpacity(255);
  parent->setOpacity(51);
  parent->addChild(newcomer);
  EXPECT_EQ(newcomer->getDisplayedOpacity(), 51);
  newcomer->retain();
  newcomer->removeFromParent();
  EXPECT_EQ(newcomer->getDisplayedOpacity(), 255);
  newcomer->release();
  // Turning the cascade off takes effect on the children at once, without a new setOpacity.
  parent->setCascadeOpacityEnabled(false);
  EXPECT_EQ(kid->getDisplayedOpacity(), 128);

  parent->setColor(Color3B{255, 0, 128});
  kid->setColor(Color3B{128, 255, 255});
  EXPECT_EQ(kid->getDisplayedColor(), (Color3B{128, 255, 255}));
  // Colour has its own switch and multiplies channel by channel: 128 × 255 / 255 = 128, 255 × 0 /
  // 255 = 0 and 255 × 128 / 255 = 128. The child's own colour stays as it was set.
  parent->setCascadeColorEnabled(true);
  EXPECT_EQ(kid->getDisplayedColor(), (Color3B{128, 0, 128}));
  EXPECT_EQ(kid->getColor(), (Color3B{128, 255, 255}));
}

// ---- schedules ------------------------------------------------------------------------------

TEST_F(NodeTest, KeyedSchedulesOnANode) {
  Node* node = child(scene_);
  std::vector<std::string> log;
  // With no interval the callback runs each frame. The longer forms add an interval, then a repeat
  // count and a first delay; a repeat of 1 means one run more than the first, so "twice" runs two
  // times.
  node->schedule([&](float) { log.push_back("every"); }, "every");
  node->schedule([&](float) { log.push_back("tenth"); }, 0.1f, "tenth");
  node->schedule([&](float) { log.push_back("twice"); }, 0.05f, 1, 0.05f, "twice");
  node->scheduleOnce([&](float) { log.push_back("once"); }, 0.05f, "once");
  EXPECT_TRUE(node->isScheduled("tenth"));
  // The counts below depend on how much time six frames cover: enough for the 0.1 s interval to
  // pass once but not twice. A different kFrame would need different numbers.
  frames(6);
  EXPECT_EQ(std::count(log.begin(), log.end(), "every"), 6);
  EXPECT_EQ(std::count(log.begin(), log.end(), "tenth"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "twice"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "once"), 1);
  // A schedule with a limited number of runs gives up its key after the last one, so the key reads
  // as unscheduled without a call to unschedule.
  EXPECT_FALSE(node->isScheduled("once"));
  EXPECT_FALSE(node->isScheduled("twice"));

  node->unschedule("every");
  // Takes away "tenth", the one schedule still live after "every" is dropped by key. Twelve frames
  // would otherwise be time enough for it to fire again.
  node->unscheduleAllCallbacks();
  log.clear();
  frames(12);
  EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, UpdateRunsEveryFrameBeforeTheNodesTimers) {
  struct Updating : Node {
    Log* log = nullptr;
    void update(float) override { log->push_back("update"); }
  };
  auto* node = new Updating();
  node->log = &log_;
  scene_->addChild(node);
  node->release();
  // The timer is registered before scheduleUpdate(), yet update must come first in each frame, so
  // the order cannot come from registration.
  node->schedule([this](float) { log_.push_back("timer"); }, "timer");
  node->scheduleUpdate();
  log_.clear();
  frames(2);
  EXPECT_EQ(log_, (Log{"update", "timer", "update", "timer"}));
  node->unscheduleUpdate();
  frames(1);
  EXPECT_EQ(log_.back(), "timer");
}

// Pause covers schedules, actions and listeners of the node itself, not its children.
TEST_F(NodeTest, PauseAndResumeHoldSchedulesActionsAndListeners) {
  // kid uses the same key as its parent and is not paused, which makes it the control: its three
  // ticks show that frames really passed while node stood still.
  Node* node = child(scene_);
  Node* kid = child(node);
  int ticks = 0, kidTicks = 0, heard = 0;
  node->schedule([&](float) { ++ticks; }, "t");
  kid->schedule([&](float) { ++kidTicks; }, "t");
  // Long enough that it cannot end within the few frames here, which keeps it running on the node
  // and its elapsed time readable. clone() has nothing to return because the test never copies the
  // action.
  struct Forever : ActionInterval {
    Forever() { initWithDuration(100.f); }
    Forever* clone() const override { return nullptr; }
  };
  auto* action = new Forever();
  node->runAction(action);
  action->release();
  auto* listener = EventListenerCustom::create("PING", [&](EventCustom*) { ++heard; });
  // Scene-graph priority ties the listener to node, and that tie is what lets node's pause silence
  // it.
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

  node->pause();
  EXPECT_TRUE(node->isPaused());
  frames(3);
  node->getEventDispatcher()->dispatchCustomEvent("PING");
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(kidTicks, 3);
  EXPECT_EQ(heard, 0);
  // An exact comparison is fine, since a paused action has had no time added to it at all.
  EXPECT_EQ(action->getElapsed(), 0.f);

  node->resume();
  // Time spent paused is not caught up: after one frame there is one tick and one kFrame of
  // elapsed time, not four.
  frames(1);
  node->getEventDispatcher()->dispatchCustomEvent("PING");
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(heard, 1);
  EXPECT_NEAR(action->getElapsed(), kFrame, 1e-6f);
}

// The pause is the node's own: it survives leaving and re-entering a scene.
TEST_F(NodeTest, ExplicitPauseSurvivesReentering) {
  Node* node = child(scene_);
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "t");
  node->pause();
  node->retain();
  // Without cleanup, as the schedule has to survive for the last check. Entering a scene normally
  // sets a node's schedules going again, so the zero ticks after the return show that pause() is
  // remembered apart from the stop caused by leaving.
  node->removeFromParentAndCleanup(false);
  scene_->addChild(node);
  node->release();
  frames(2);
  EXPECT_EQ(ticks, 0);
  node->resume();
  frames(2);
  EXPECT_EQ(ticks, 2);
}

// A node that removes itself from inside its own schedule or action finishes the callback
// and goes away afterwards; ASan checks that nothing touches it after that.
TEST_F(NodeTest, NodeRemovingItselfFromItsOwnCallbackFinishesSafely) {
  // Taken before any node of the test exists, so both halves can be compared with the same
  // baseline.
  const long before = liveRefCount();
  // Declared outside the block because the lambda writes to it by reference during frames(1),
  // after the block has ended. The node pointer stays inside, since it must not be used once the
  // frame has run.
  bool ranAfterRemoval = false;
  {
    Node* node = child(scene_);
    node->setName("doomed");
    node->schedule(
        [node, &ranAfterRemoval](float) {
          node->removeFromParent();
          // Still alive here: the callback holds it until it returns.
          ranAfterRemoval = node->getName() == "doomed" && !node->isRunning();
        },
        "remove");
    // A sibling timer later in the same tick must not run for the removed node.
    node->schedule([](float) { ADD_FAILURE() << "ran after cleanup"; }, "later");
  }
  frames(1);
  EXPECT_TRUE(ranAfterRemoval);
  // The child is gone from the scene within the same frame. The live count is compared only after
  // one more, so the test does not ask for the memory to be freed during the callback's own frame.
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  frames(1);
  EXPECT_EQ(liveRefCount(), before);

  // The same situation reached through an action: removing the target cleans up its actions while
  // this one is in the middle of its update.
  struct RemoveTargetAction : ActionInstant {
    RemoveTargetAction* clone() const override { return nullptr; }
    void update(float) override { getTarget()->removeFromParent(); }
  };
  Node* node = child(scene_);
  auto* action = new RemoveTargetAction();
  node->runAction(action);
  action->release();
  frames(2);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(liveRefCount(), before);
}

// A whole tree with schedules, actions and listeners, built and thrown away, leaves nothing.
TEST_F(NodeTest, DestroyedTreeFreesEverything) {
  const long before = liveRefCount();
  Node* root = child(scene_);
  for (int i = 0; i < 20; ++i) {
    // i % 3 spreads the twenty children over z values 0, 1 and 2, so the tree that is torn down
    // has mixed orders.
    Node* node = child(root, i % 3);
    node->schedule([](float) {}, "k");
    // The user object is itself a counted node, so the final count also fails if its owner does
    // not let go of it.
    node->setUserObject(Node::create());
    auto* listener = EventListenerCustom::create("X", [](EventCustom*) {});
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  }
  // Lets the schedules and the tree run before removal, so what is taken down has been in use and
  // not merely built.
  frames(2);
  root->removeFromParent();
  frames(1);
  EXPECT_EQ(liveRefCount(), before);
  // Removing root alone must also unregister the listeners of its twenty children, none of which
  // is taken off by hand.
  EXPECT_EQ(director_->getEventDispatcher()->getListenerCount(), 0u);
}

}  // namespace
}  // namespace engine

/*
 * Tests how actions turn elapsed time into progress and how the manager runs them on nodes. The
 * first tests step an action by hand without a node or director; the ActionManagerTest ones attach
 * actions to nodes and advance whole frames through the director. Probe actions record each value
 * passed to update(), so the length of times tells how often an action was stepped and its
 * contents how far it got. Their hook lets a test stop or add actions while the manager is in the
 * middle of its pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "tests/engine/core/CoreFixture.h"

namespace engine {
namespace {

using test::DirectorTest;
using test::kFrame;

// Records every normalised time it is updated with; runs an optional hook from update().
class ProbeAction : public ActionInterval {
 public:
  // Follows the engine's factory convention: the result belongs to the autorelease pool, so a test
  // that reads it after it may have finished must hold it in a RefPtr.
  static ProbeAction* create(float duration) {
    auto* action = new ProbeAction();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
  }
  // Copies the duration only; recorded times and the hook stay with the original.
  ProbeAction* clone() const override { return create(duration_); }
  void update(float t) override {
    // Recorded before the hook runs, so a hook already sees the current update in times.
    times.push_back(t);
    if (onUpdate) onUpdate(this);
  }

  std::vector<float> times;
  std::function<void(ProbeAction*)> onUpdate;
};

// The instant counterpart: no duration is given, and a single update is expected.
class ProbeInstant : public ActionInstant {
 public:
  static ProbeInstant* create() {
    auto* action = new ProbeInstant();
    action->autorelease();
    return action;
  }
  ProbeInstant* clone() const override { return create(); }
  void update(float t) override { times.push_back(t); }
  std::vector<float> times;
};

// steps is the number of dt steps after which the action must be done: 0.25 s at 1/60 s takes 15.
// A zero duration still takes one step.
struct StepCase {
  const char* name;
  float duration;
  float dt;
  int steps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class IntervalSteps : public testing::TestWithParam<StepCase> {};

// The last step lands on update(1) exactly once, even when float sums fall a hair short; every
// step before it stays below 1.
TEST_P(IntervalSteps, EndsAtTheStepThatReachesTheDuration) {
  const StepCase& c = GetParam();
  RefPtr<ProbeAction> action(ProbeAction::create(c.duration));
  // An interval action can be stepped without a target, which keeps the manager and nodes out of
  // this test.
  action->startWithTarget(nullptr);
  // Stops one step short; with a single expected step the loop does nothing and the action must
  // still not be done.
  for (int i = 0; i < c.steps - 1; ++i) action->step(c.dt);
  EXPECT_FALSE(action->isDone());
  ASSERT_EQ(action->times.size(), static_cast<std::size_t>(c.steps - 1));
  // Starts at 1 because each value is compared with the one before it; progress must rise
  // strictly.
  for (std::size_t i = 1; i < action->times.size(); ++i) {
    EXPECT_GT(action->times[i], action->times[i - 1]);
    EXPECT_LT(action->times[i], 1.f);
  }
  action->step(c.dt);
  EXPECT_TRUE(action->isDone());
  // Compared exactly, not nearly: the end state of an action relies on a true 1, whereas summing
  // 0.1f three times need not hit 0.3f.
  EXPECT_EQ(action->times.back(), 1.f);
  // Stepping a finished action must not call update() again.
  action->step(c.dt);
  EXPECT_EQ(action->times.size(), static_cast<std::size_t>(c.steps));
}

INSTANTIATE_TEST_SUITE_P(Action, IntervalSteps,
                         testing::Values(StepCase{"QuarterAt60", 0.25f, kFrame, 15},
                                         StepCase{"TenthAt60", 0.1f, kFrame, 6},
                                         StepCase{"SecondAt60", 1.f, kFrame, 60},
                                         StepCase{"ThreeTenthsByTenths", 0.3f, 0.1f, 3},
                                         StepCase{"HalfAt30", 0.5f, 1.f / 30.f, 15},
                                         StepCase{"ZeroDuration", 0.f, kFrame, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(Action, OvershootingStepEndsAtOneAndKeepsTheElapsedTimeForRepeats) {
  RefPtr<ProbeAction> action(ProbeAction::create(0.25f));
  action->startWithTarget(nullptr);
  action->step(1.f);
  EXPECT_EQ(action->times, (std::vector<float>{1.f}));
  // Progress is held at 1, but the elapsed time keeps all of the step, so the 0.75 s beyond the
  // duration can still be read.
  EXPECT_FLOAT_EQ(action->getElapsed(), 1.f);
  // Starting again resets the clock.
  action->startWithTarget(nullptr);
  EXPECT_FALSE(action->isDone());
  EXPECT_EQ(action->getElapsed(), 0.f);
  // 0.125 of 0.25 s is half way; time left over from the first run would push it to the end.
  action->step(0.125f);
  EXPECT_FLOAT_EQ(action->times.back(), 0.5f);
}

TEST(Action, InstantUpdatesOnceWithOneOnItsFirstStep) {
  RefPtr<ProbeInstant> action(ProbeInstant::create());
  action->startWithTarget(nullptr);
  EXPECT_FALSE(action->isDone());
  // Even a step of zero time completes an instant, and the second step adds nothing.
  action->step(0.f);
  action->step(kFrame);
  EXPECT_EQ(action->times, (std::vector<float>{1.f}));
  EXPECT_TRUE(action->isDone());
}

class ActionManagerTest : public DirectorTest {
 protected:
  ActionManager* manager() { return director_->getActionManager(); }
};

TEST_F(ActionManagerTest, QuarterSecondActionLeavesTheNodeAtFrame15) {
  Node* node = child(scene_);
  // Held: a finished action is released by the manager.
  RefPtr<ProbeAction> action(ProbeAction::create(0.25f));
  node->runAction(action);
  // 14 frames come to about 0.233 s, one frame short of the 0.25 s.
  frames(14);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_LT(action->times.back(), 1.f);
  frames(1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(action->times.size(), 15u);
  EXPECT_EQ(action->times.back(), 1.f);
  EXPECT_EQ(action->getTarget(), nullptr) << "a finished action is stopped";
  EXPECT_EQ(action->getOriginalTarget(), node);
}

TEST_F(ActionManagerTest, ActionsStepAfterTheTimersOfTheSameFrame) {
  Node* node = child(scene_);
  int written = 0;
  std::vector<int> seen;
  // The timer raises the counter and the action reads it. Were actions stepped first, seen would
  // be 0, 1, 2.
  node->schedule([&](float) { ++written; }, "writer");
  auto* action = ProbeAction::create(1.f);
  action->onUpdate = [&](ProbeAction*) { seen.push_back(written); };
  node->runAction(action);
  frames(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionManagerTest, ActionThatStopsItselfIsNotSteppedAgain) {
  Node* node = child(scene_);
  RefPtr<ProbeAction> action(ProbeAction::create(1.f));
  // Removes the action while the manager is still inside its step, so the manager must keep it
  // alive until update() returns.
  action->onUpdate = [node](ProbeAction* self) { node->stopAction(self); };
  node->runAction(action);
  frames(3);
  EXPECT_EQ(action->times.size(), 1u);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A CallFunc-like action that stops every action of its node: the ones after it in the list
// are stopped at once and never stepped; nothing touches freed memory (ASan).
TEST_F(ActionManagerTest, StoppingAllActionsOfTheNodeFromAStepIsSafe) {
  Node* node = child(scene_);
  RefPtr<ProbeAction> first(ProbeAction::create(1.f));
  RefPtr<ProbeAction> stopper(ProbeAction::create(1.f));
  RefPtr<ProbeAction> last(ProbeAction::create(1.f));
  stopper->onUpdate = [node](ProbeAction*) { node->stopAllActions(); };
  node->runAction(first);
  node->runAction(stopper);
  node->runAction(last);
  frames(2);
  // Actions step in the order they were added: first had its turn before stopper ran, last was
  // still waiting.
  EXPECT_EQ(first->times.size(), 1u);
  EXPECT_EQ(stopper->times.size(), 1u);
  EXPECT_TRUE(last->times.empty());
  EXPECT_EQ(last->getTarget(), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionAddedDuringAStepFirstStepsInTheNextFrame) {
  Node* node = child(scene_);
  Node* other = child(scene_);
  // Until adder's first update only the autorelease pool holds these two, and a frame drains that
  // pool. They therefore have to be handed over within the first frame.
  auto* added = ProbeAction::create(1.f);
  auto* addedElsewhere = ProbeAction::create(1.f);
  auto* adder = ProbeAction::create(1.f);
  adder->onUpdate = [&](ProbeAction* self) {
    // times already holds this update, so the size is 1 on the first call and the hand-over
    // happens just once.
    if (self->times.size() > 1) return;
    node->runAction(added);
    // other has no actions yet, so the manager meets a new target in the middle of its pass, not
    // only a longer list for a known one.
    other->runAction(addedElsewhere);
  };
  node->runAction(adder);
  frames(1);
  EXPECT_TRUE(added->times.empty());
  EXPECT_TRUE(addedElsewhere->times.empty());
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  frames(1);
  EXPECT_EQ(added->times.size(), 1u);
  EXPECT_EQ(addedElsewhere->times.size(), 1u);
}

// The manager holds the target: a node that nobody else keeps lives while it has actions and
// goes with its last one.
TEST_F(ActionManagerTest, RetainsTargetsWhileTheyHaveActions) {
  const long before = liveRefCount();
  Node* detached = Node::create();
  detached->runAction(ProbeAction::create(0.1f));
  EXPECT_EQ(detached->getReferenceCount(), 2u);  // the pool's and the manager's
  // Not running: paused, so the action waits and the node outlives the pool drain.
  frames(10);
  // The pool's reference went with the first frame; the manager's is the only one left.
  EXPECT_EQ(detached->getReferenceCount(), 1u);
  EXPECT_EQ(detached->getNumberOfRunningActions(), 1u);
  // Running it somewhere lets the action finish, and the node dies with it once removed.
  scene_->addChild(detached);
  // 6 frames make up the 0.1 s, which shows that none of the 10 paused frames counted.
  frames(6);
  EXPECT_EQ(detached->getNumberOfRunningActions(), 0u);
  // The manager let go with the last action, and the remaining reference is the scene's.
  EXPECT_EQ(detached->getReferenceCount(), 1u);
  detached->removeFromParent();
  // Back to the starting number at once, without another frame: both the node and its action are
  // gone.
  EXPECT_EQ(liveRefCount(), before);
}

TEST_F(ActionManagerTest, PausedTargetKeepsItsActionsWaiting) {
  Node* node = child(scene_);
  auto* action = ProbeAction::create(1.f);
  node->runAction(action);
  frames(2);
  node->pause();
  frames(10);
  EXPECT_EQ(action->times.size(), 2u);
  node->resume();
  frames(1);
  EXPECT_EQ(action->times.size(), 3u);
  // Three stepped frames, not thirteen: time spent paused is not made up on resuming.
  EXPECT_NEAR(action->getElapsed(), 3 * kFrame, 1e-6f);
}

TEST_F(ActionManagerTest, TagsFindCountAndStopActions) {
  Node* node = child(scene_);
  auto make = [](int tag) {
    auto* a = ProbeAction::create(1.f);
    a->setTag(tag);
    return a;
  };
  auto* firstSeven = make(7);
  node->runAction(firstSeven);
  node->runAction(make(7));
  node->runAction(make(8));
  // With several matches the one added first is returned.
  EXPECT_EQ(node->getActionByTag(7), firstSeven);
  EXPECT_EQ(node->getActionByTag(9), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 2u);
  // Stops a single match, the earliest, so one action with tag 7 remains.
  node->stopActionByTag(7);
  EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 1u);
  EXPECT_NE(node->getActionByTag(7), firstSeven);
  node->runAction(make(7));
  // Takes both the remaining and the newly added 7 and leaves the action tagged 8 running.
  node->stopAllActionsByTag(7);
  EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 0u);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, RunningActionCannotBeAddedTwice) {
  Node* node = child(scene_);
  Node* other = child(scene_);
  auto* action = ProbeAction::create(1.f);
  node->runAction(action);
  // The second call is ignored: the action keeps its first target and other gains nothing.
  other->runAction(action);
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(action->getTarget(), node);
}

}  // namespace
}  // namespace engine

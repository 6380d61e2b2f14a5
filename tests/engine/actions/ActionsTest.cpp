/*
 * Steps the director by hand, so time here is a count of frames and no test waits on a clock. The
 * fixture keeps one node in a running scene; a test gives it an action, advances some frames and
 * reads back its position, scale, visibility or number of running actions. A parameterized suite
 * takes single actions to their end state, while the other tests cover how composites hand time on
 * and what happens when a callback changes the node in the middle of a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

class ActionsTest : public testing::Test {
 protected:
  // The pool drains at the end of a frame, so the scene goes to the director before the first step
  // and the node joins the scene before the next one. Those owners keep the raw pointers below
  // valid. The step of 0 s gives the director a pass with the new scene without spending any time.
  void SetUp() override {
    director_ = Director::getInstance();
    scene_ = Scene::create();
    director_->runWithScene(scene_);
    director_->stepFrame(0.f);
    node_ = Node::create();
    scene_->addChild(node_);
  }
  void TearDown() override { Director::destroyInstance(); }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) director_->stepFrame(dt);
  }

  Director* director_ = nullptr;
  Scene* scene_ = nullptr;
  Node* node_ = nullptr;
};

// Parameters are built when the suite is set up, outside any running test, so a case carries a
// function that makes its action inside the test instead of a finished action.
struct EndStateCase {
  std::string name;
  std::function<FiniteTimeAction*()> make;
  std::function<void(Node*)> expectEnd;
};

// googletest finds this overload by argument-dependent lookup; without it a failure would print
// the struct as raw bytes.
void PrintTo(const EndStateCase& c, std::ostream* os) { *os << c.name; }

class ActionEndState : public ActionsTest, public testing::WithParamInterface<EndStateCase> {};

// A 0.25 s action stepped in 1/60 s frames is still running after 14 frames and lands exactly
// on its target at the 15th.
TEST_P(ActionEndState, QuarterSecondEndsExactlyOnTargetAtFrame15) {
  // Uneven start values make the exact comparisons strict: adding a float difference to 3.3 need
  // not give exactly 100.1. The rotation of 350 is what gives RotateTo a short way, up by 20
  // degrees to 370 and not down by 340 to 10.
  node_->setPosition(3.3f, -7.1f);
  node_->setScale(0.7f);
  node_->setRotation(350.f);
  node_->setOpacity(10);
  // The raw pointer is good only while the node still runs the action, so isDone() is read after
  // frame 14 and the end is checked through the node's action count.
  Action* action = node_->runAction(GetParam().make());
  frames(14);
  EXPECT_FALSE(action->isDone());
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  frames(1);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  GetParam().expectEnd(node_);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionEndState,
    testing::Values(
        EndStateCase{"MoveTo",
                     [] {
                       return MoveTo::create(0.25f, {100.1f, 200.7f});
                     },
                     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100.1f, 200.7f)); }},
        EndStateCase{"MoveBy",
                     [] {
                       return MoveBy::create(0.25f, {10.f, -20.f});
                     },
                     [](Node* n) {
                       EXPECT_TRUE(n->getPosition().fuzzyEquals({13.3f, -27.1f}, 1e-4f));
                     }},
        EndStateCase{"ScaleTo", [] { return ScaleTo::create(0.25f, 1.3f, 2.9f); },
                     [](Node* n) {
                       EXPECT_EQ(n->getScaleX(), 1.3f);
                       EXPECT_EQ(n->getScaleY(), 2.9f);
                     }},
        EndStateCase{"FadeTo", [] { return FadeTo::create(0.25f, 201); },
                     [](Node* n) { EXPECT_EQ(n->getOpacity(), 201); }},
        EndStateCase{"FadeOut", [] { return FadeOut::create(0.25f); },
                     [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        EndStateCase{"RotateToShortWay", [] { return RotateTo::create(0.25f, 10.f); },
                     [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 370.f); }},
        EndStateCase{"TintTo", [] { return TintTo::create(0.25f, Color3B(12, 34, 56)); },
                     [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(12, 34, 56)); }},
        EndStateCase{"BezierTo",
                     [] {
                       return BezierTo::create(0.25f, {{0, 100}, {50, 100}, {60.5f, 0.25f}});
                     },
                     [](Node* n) {
                       EXPECT_TRUE(n->getPosition().fuzzyEquals({60.5f, 0.25f}, 1e-4f));
                     }},
        EndStateCase{"EasedMoveTo",
                     [] {
                       return EaseSineOut::create(MoveTo::create(0.25f, {-5.5f, 9.25f}));
                     },
                     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-5.5f, 9.25f)); }},
        EndStateCase{
            "SpawnEndsWithLongest",
            [] {
              // The move is over at 0.1 s but the scale needs 0.25 s. The spawn must still be
              // running at frame 14, and the position must hold after its own part has ended.
              return Spawn::create(MoveTo::create(0.1f, {1, 1}), ScaleTo::create(0.25f, 4.f));
            },
            [](Node* n) {
              EXPECT_EQ(n->getPosition(), Vec2(1, 1));
              EXPECT_EQ(n->getScale(), 4.f);
            }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActionsTest, SequenceRunsInstantsAtTheFrameTheirPredecessorEnds) {
  std::vector<int> calls;
  node_->runAction(Sequence::create(
      DelayTime::create(0.1f),
      CallFunc::create([&] { calls.push_back(director_->getTotalFrames()); }),
      MoveBy::create(0.1f, {60, 0}), CallFunc::create([&] { calls.push_back(-1); })));
  // Read before any frame runs. The delay takes six frames, and the callback sees start + 6, so
  // the director has already counted a frame when that frame's actions run.
  const auto start = director_->getTotalFrames();
  frames(5);
  EXPECT_TRUE(calls.empty());
  frames(1);  // 6 × 1/60 = 0.1 s
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], static_cast<int>(start + 6));
  // Three of the move's six frames give half of 60. After the other three the move ends, and the
  // last callback runs in that same frame, bringing the calls to two.
  frames(3);
  EXPECT_NEAR(node_->getPositionX(), 30.f, 1e-3f);
  frames(3);
  EXPECT_NEAR(node_->getPositionX(), 60.f, 1e-4f);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ActionsTest, OneLargeStepRunsEverythingItPassesOverInOrder) {
  std::string order;
  node_->runAction(
      Sequence::create(CallFunc::create([&] { order += "a"; }), MoveBy::create(0.2f, {10, 0}),
                       CallFunc::create([&] { order += "b"; }), DelayTime::create(0.3f),
                       CallFunc::create([&] { order += "c"; })));
  // The whole sequence lasts 0.5 s, so this step passes over all of it, including the callbacks
  // before, between and after the timed parts.
  director_->stepFrame(2.f);
  EXPECT_EQ(order, "abc");
  EXPECT_FLOAT_EQ(node_->getPositionX(), 10.f);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatAndRepeatForeverCarryLeftoverTime) {
  node_->runAction(Repeat::create(MoveBy::create(0.1f, {1, 0}), 3));
  // Three rounds need 18 frames; the 12 spare ones show that the node does not move on past 3.
  frames(30);
  EXPECT_NEAR(node_->getPositionX(), 3.f, 1e-4f);

  Node* spinner = Node::create();
  scene_->addChild(spinner);
  spinner->runAction(RepeatForever::create(RotateBy::create(0.25f, 90.f)));
  frames(100);  // 100/60 s = 6.67 turns of a quarter second
  // Works out to 600 degrees: the angle keeps growing and is not wrapped at 360.
  EXPECT_NEAR(spinner->getRotation(), 100.f / 60.f / 0.25f * 90.f, 0.01f);
  EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, MovesInASpawnCompose) {
  // Both moves write the same position. Each has to add its own change to what is there; writing
  // its own start plus progress would wipe out the other's.
  node_->runAction(Spawn::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.25f, {0, 10})));
  frames(40);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals({10, 10}, 1e-4f));
}

TEST_F(ActionsTest, EasingShapesTheMiddleButNotTheEnds) {
  node_->runAction(EaseSineOut::create(MoveTo::create(1.f, {100, 0})));
  frames(30);
  // Half the time gives sin(π/4), so x is about 70.7 where a linear move would be at 50.
  EXPECT_NEAR(node_->getPositionX(), 100.f * std::sin(0.5f * 3.14159265f / 2.f), 0.05f);
  // The braced list needs one common function type, so every curve takes the second argument, 0.3.
  // Each must map 0 to 0 and 1 to 1, or an eased action would jump at its start or miss its
  // target.
  for (auto curve : {tween::backOut, tween::bounceOut, tween::elasticOut, tween::expoInOut,
                     tween::cubicInOut, tween::quadInOut, tween::sineInOut}) {
    EXPECT_NEAR(curve(0.f, 0.3f), 0.f, 1e-4f);
    EXPECT_NEAR(curve(1.f, 0.3f), 1.f, 1e-4f);
  }
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
  Action* a = MoveBy::create(1.f, {1, 1});
  a->setTag(12);
  node_->runAction(a);
  Action* b = DelayTime::create(1.f);
  b->setTag(13);
  node_->runAction(b);
  EXPECT_EQ(node_->getActionByTag(12), a);
  // No frame has run yet: finding and stopping by tag work as soon as runAction returns.
  node_->stopActionByTag(12);
  EXPECT_EQ(node_->getActionByTag(12), nullptr);
  EXPECT_EQ(node_->getActionByTag(13), b);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RemoveSelfEndsTheSequenceAndDetachesTheNode) {
  bool after = false;
  node_->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(),
                                    CallFunc::create([&] { after = true; })));
  // The delay is over after three frames. From then on the scene no longer holds the node, so the
  // checks read the scene and the flag, not node_.
  frames(10);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_FALSE(after);
}

TEST_F(ActionsTest, CallFuncThatStopsAllActionsCutsTheSequenceShort) {
  bool after = false;
  // The callback stops the very sequence that is calling it, which then must not go on to its next
  // member.
  node_->runAction(Sequence::create(CallFunc::create([&] { node_->stopAllActions(); }),
                                    CallFunc::create([&] { after = true; })));
  // Added second, so the sequence has its turn first; x stays 0 because the move is stopped before
  // its first step.
  node_->runAction(MoveBy::create(1.f, {100, 0}));
  frames(10);
  EXPECT_FALSE(after);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(node_->getPositionX(), 0.f);
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresVisibility) {
  node_->runAction(Blink::create(1.f, 4));
  std::vector<bool> seen;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    seen.push_back(node_->isVisible());
  }
  int changes = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1];
  // Four blinks make eight phases of 0.125 s with seven changes between them. Sampling each frame
  // cannot skip a phase of 7.5 frames, and the bound leaves room for one more change when
  // visibility is restored.
  EXPECT_GE(changes, 7);
  EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionsTest, ReversesUndoAndClonesAreIndependent) {
  auto* there = MoveBy::create(0.1f, {5, 7});
  node_->runAction(Sequence::create(there, there->reverse()));
  frames(20);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals({0, 0}, 1e-4f));

  // Kept alive across frames: the autorelease pool drains at the end of each one.
  RefPtr<Sequence> seq(Sequence::create(ScaleBy::create(0.1f, 2.f), Hide::create()));
  // Only clones run. The second must take its start scale afresh, going from 2 to 4; had it kept
  // the first one's start of 1, it would end at 2.
  node_->runAction(seq->clone());
  frames(10);
  node_->runAction(seq->clone());
  frames(10);
  EXPECT_FLOAT_EQ(node_->getScale(), 4.f);
  EXPECT_FALSE(node_->isVisible());
}

}  // namespace
}  // namespace engine

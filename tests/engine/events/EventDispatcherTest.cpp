/*
 * Sends touches, keys and custom events through the view or straight to the event dispatcher, and
 * checks which listeners hear them and in what order. The fixture starts a director with a running
 * scene; helpers build listeners that append name and phase to one shared log, and take() empties
 * that log so that an expectation covers just the events since the last one. The dispatcher serves
 * negative fixed priorities, then node listeners from topmost down, then positive ones. Many tests
 * let listeners refuse the touch, so that the log holds began entries alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A scene on the director with a one-pixel-per-point view, and listeners that write what they
// hear into one log, so a test reads the order of delivery directly.
class EventDispatcherTest : public testing::Test {
 protected:
  static constexpr float kHeight = 1280.f;

  void SetUp() override {
    director_ = Director::getInstance();
    view_ = GLView::create("events", Size{720.f, kHeight});
    view_->setDesignResolutionSize(720.f, kHeight, ResolutionPolicy::FIXED_WIDTH);
    director_->setOpenGLView(view_);
    dispatcher_ = director_->getEventDispatcher();
    scene_ = Scene::create();
    director_->runWithScene(scene_);
    // A zero-length step brings the scene on stage without time passing; listeners on nodes hear
    // nothing until their node is running.
    director_->stepFrame(0.f);
  }
  void TearDown() override {
    view_ = nullptr;
    Director::destroyInstance();
  }

  // The parent keeps the node alive, so the raw pointer holds until the node leaves the tree; a
  // test that moves a node must retain it first.
  Node* child(Node* parent, int z = 0) {
    Node* node = Node::create();
    parent->addChild(node, z);
    return node;
  }

  // Records "name:phase" for every callback; began claims when `claims` says so.
  EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims = true,
                                            bool swallows = false) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
      log_.push_back(name + ":began");
      return claims;
    };
    listener->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ":moved"); };
    listener->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
    listener->onTouchCancelled = [this, name](Touch*, Event*) {
      log_.push_back(name + ":cancelled");
    };
    return listener;
  }
  EventListenerTouchOneByOne* onNode(Node* node, const std::string& name, bool claims = true,
                                     bool swallows = false) {
    auto* listener = touchListener(name, claims, swallows);
    dispatcher_->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }
  EventListenerTouchOneByOne* atPriority(int priority, const std::string& name, bool claims = true,
                                         bool swallows = false) {
    auto* listener = touchListener(name, claims, swallows);
    dispatcher_->addEventListenerWithFixedPriority(listener, priority);
    return listener;
  }

  // Design point → window pixel for this view (same scale, y flipped).
  void down(float x, float y) { view_->touchBegin(x, kHeight - y); }
  void move(float x, float y) { view_->touchMove(x, kHeight - y); }
  void up(float x, float y) { view_->touchEnd(x, kHeight - y); }
  void tap() {
    down(10.f, 10.f);
    move(20.f, 20.f);
    up(20.f, 20.f);
  }
  Log take() { return std::exchange(log_, {}); }

  Director* director_ = nullptr;
  RefPtr<GLView> view_;
  EventDispatcher* dispatcher_ = nullptr;
  Scene* scene_ = nullptr;
  Log log_;
};

// ---- claiming and swallowing --------------------------------------------------------------

struct ClaimCase {
  const char* name;
  bool topClaims;
  bool topSwallows;
  Log expected;
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class TouchClaim : public EventDispatcherTest, public testing::WithParamInterface<ClaimCase> {};

// Two fixed listeners, `top` first; `below` always claims. Later phases reach only claimers, and
// only a claiming swallower keeps the touch from `below`.
TEST_P(TouchClaim, LaterPhasesReachOnlyClaimersAndSwallowingStopsTheTouch) {
  atPriority(-2, "top", GetParam().topClaims, GetParam().topSwallows);
  atPriority(-1, "below");
  tap();
  EXPECT_EQ(take(), GetParam().expected);
}

// The swallow flag counts only together with a claim: the two cases where `top` refuses expect the
// same log, whether it swallows or not. When both listeners claim, each phase goes through both
// before the next phase begins.
INSTANTIATE_TEST_SUITE_P(
    EventDispatcher, TouchClaim,
    testing::Values(
        ClaimCase{"ClaimsAndSwallows", true, true, {"top:began", "top:moved", "top:ended"}},
        ClaimCase{
            "ClaimsWithoutSwallowing",
            true,
            false,
            {"top:began", "below:began", "top:moved", "below:moved", "top:ended", "below:ended"}},
        ClaimCase{"SwallowerThatDoesNotClaim",
                  false,
                  true,
                  {"top:began", "below:began", "below:moved", "below:ended"}},
        ClaimCase{"NeitherClaimsNorSwallows",
                  false,
                  false,
                  {"top:began", "below:began", "below:moved", "below:ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, EachFingerIsClaimedOnItsOwn) {
  // A listener that wants only the first finger, like the swallow-multi-touch node inverted.
  auto* first = EventListenerTouchOneByOne::create();
  first->setSwallowTouches(true);
  // Claims finger 0 and refuses the others; because it also swallows, finger 0 never gets to the
  // second listener.
  first->onTouchBegan = [this](Touch* touch, Event*) {
    log_.push_back("first:began#" + std::to_string(touch->getId()));
    return touch->getId() == 0;
  };
  first->onTouchMoved = [this](Touch* touch, Event*) {
    log_.push_back("first:moved#" + std::to_string(touch->getId()));
  };
  dispatcher_->addEventListenerWithFixedPriority(first, -1);
  auto* rest = EventListenerTouchOneByOne::create();
  rest->onTouchBegan = [this](Touch* touch, Event*) {
    log_.push_back("rest:began#" + std::to_string(touch->getId()));
    return true;
  };
  rest->onTouchMoved = [this](Touch* touch, Event*) {
    log_.push_back("rest:moved#" + std::to_string(touch->getId()));
  };
  dispatcher_->addEventListenerWithFixedPriority(rest, 1);

  // Platform ids are arbitrary, while Touch::getId() gives small numbers from 0, so 7 and 9 show
  // up as 0 and 1.
  const std::intptr_t ids[] = {7, 9};
  const float xs[] = {1.f, 2.f};
  const float ys[] = {1.f, 2.f};
  view_->handleTouchesBegin(2, ids, xs, ys);
  view_->handleTouchesMove(2, ids, xs, ys);
  // Each finger walks the listeners on its own: #0 stops at the first, #1 is refused there and
  // claimed by the second. The move then goes straight to the claimer of each finger.
  EXPECT_EQ(take(), (Log{"first:began#0", "first:began#1", "rest:began#1", "first:moved#0",
                         "rest:moved#1"}));
}

TEST_F(EventDispatcherTest, CancellingAllTouchesReachesEveryClaimerOnce) {
  auto* listener = EventListenerTouchOneByOne::create();
  std::vector<int> cancelled;
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchCancelled = [&](Touch* touch, Event*) { cancelled.push_back(touch->getId()); };
  dispatcher_->addEventListenerWithFixedPriority(listener, 1);
  const std::intptr_t ids[] = {11, 12, 13};
  const float xs[] = {1.f, 2.f, 3.f};
  view_->handleTouchesBegin(3, ids, xs, xs);
  view_->cancelAllTouches();
  std::sort(cancelled.begin(), cancelled.end());
  EXPECT_EQ(cancelled, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(view_->getActiveTouchCount(), 0u);
  // Nothing is left to cancel, and a later end for a cancelled finger is ignored.
  view_->cancelAllTouches();
  view_->handleTouchesEnd(3, ids, xs, xs);
  EXPECT_EQ(cancelled.size(), 3u);
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheTouchAtTheCurrentListener) {
  auto* stopper = EventListenerTouchOneByOne::create();
  // The callback claims nothing and does not swallow, so the silence of the next listener comes
  // from stopPropagation alone.
  stopper->onTouchBegan = [this](Touch*, Event* event) {
    log_.push_back("stopper:began");
    event->stopPropagation();
    return false;
  };
  dispatcher_->addEventListenerWithFixedPriority(stopper, -1);
  atPriority(1, "after");
  down(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"stopper:began"}));
}

// ---- order ---------------------------------------------------------------------------------

// Tree (z in brackets, added in this order): scene → a[0] → {a1[-1], a2[1]}, b[-1], c[0].
// Drawn: b, scene, a1, a, a2, c. Heard: the reverse, between the negative and positive fixed
// priorities, each group in its own order.
TEST_F(EventDispatcherTest, FixedNegativeThenTopmostDrawnThenFixedPositive) {
  Node* a = child(scene_, 0);
  Node* a1 = child(a, -1);
  Node* a2 = child(a, 1);
  Node* b = child(scene_, -1);
  Node* c = child(scene_, 0);
  // Registered out of order so the result cannot come from registration order.
  atPriority(3, "fixed+3", false);
  onNode(a1, "a1", false);
  onNode(scene_, "scene", false);
  atPriority(-1, "fixed-1", false);
  onNode(c, "c", false);
  onNode(b, "b", false);
  atPriority(1, "fixed+1", false);
  onNode(a, "a", false);
  atPriority(-2, "fixed-2", false);
  onNode(a2, "a2", false);
  down(1.f, 1.f);
  // a and c share z 0, so c, added later, is drawn above the whole subtree of a. Within that
  // subtree a1 has a negative z, is drawn before its parent and therefore hears after it, while a2
  // hears before it.
  EXPECT_EQ(take(), (Log{"fixed-2:began", "fixed-1:began", "c:began", "a2:began", "a:began",
                         "a1:began", "scene:began", "b:began", "fixed+1:began", "fixed+3:began"}));
}

TEST_F(EventDispatcherTest, OrderFollowsTheTreeAfterItChanges) {
  Node* a = child(scene_);
  Node* b = child(scene_);
  onNode(a, "a", false);
  onNode(b, "b", false);
  down(1.f, 1.f);
  up(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"b:began", "a:began"}));

  // Until now b heard first, as the later of two siblings with equal z. A z of 5 draws a above it,
  // and the new order has to show up even though no listener was added or removed.
  a->setLocalZOrder(5);
  down(1.f, 1.f);
  up(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"a:began", "b:began"}));

  // Moved under a new parent drawn above both.
  Node* top = child(scene_, 10);
  // The retain keeps b alive between parents, and passing false skips the cleanup, which would
  // have removed its listener.
  b->retain();
  b->removeFromParentAndCleanup(false);
  top->addChild(b);
  b->release();
  // b still has z 0 against 5 for a, but the comparison is made between siblings under the scene,
  // where its new parent has 10.
  down(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"b:began", "a:began"}));
}

// During a transition the two scenes are separate trees, drawn outgoing, incoming, then the
// transition's own children.
TEST_F(EventDispatcherTest, DuringATransitionTheIncomingSceneHearsBeforeTheOutgoingOne) {
  onNode(child(scene_), "outgoing", false);
  Scene* incoming = Scene::create();
  onNode(child(incoming), "incoming", false);
  TransitionScene* transition = TransitionScene::create(1.f, incoming);
  onNode(child(transition), "cover", false);
  director_->replaceScene(transition);
  // Starts the transition but spends none of its one second, so both scenes are still running when
  // the touch arrives; the two assertions check that before the order is judged.
  director_->stepFrame(0.f);
  ASSERT_EQ(director_->getRunningScene(), transition);
  ASSERT_TRUE(scene_->isRunning());
  down(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"cover:began", "incoming:began", "outgoing:began"}));
}

// Being topmost decides between nodes, not between listeners of one node: these are served in the
// order they were added, as are listeners that share a fixed priority.
TEST_F(EventDispatcherTest, ListenersOnOneNodeKeepRegistrationOrder) {
  Node* node = child(scene_);
  onNode(node, "first", false);
  onNode(node, "second", false);
  atPriority(-1, "p1", false);
  atPriority(-1, "p2", false);
  down(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"p1:began", "p2:began", "first:began", "second:began"}));
}

// ---- node state -----------------------------------------------------------------------------

TEST_F(EventDispatcherTest, NodeListenersHearNothingWhileTheNodeIsNotRunningOrPaused) {
  Node* node = child(scene_);
  Node* inner = child(node);
  onNode(node, "node", false);
  onNode(inner, "inner", false);
  // Never joins the tree, so its name must be missing from the expected log of every step.
  Node* detached = Node::create();
  onNode(detached, "detached", false);

  // One change and the log expected of the next touch. Changes pile up, as each step starts from
  // the state the previous one left, so steps cannot be reordered or dropped alone.
  struct Step {
    const char* what;
    std::function<void()> apply;
    Log expected;
  };
  // Node pause and dispatcher pause are separate switches, and a listener hears only when neither
  // is set. A node's pause leaves its children alone, while the recursive dispatcher pause covers
  // the subtree; the non-recursive resume after it brings back `node` and leaves `inner` silent
  // until the recursive one.
  const std::vector<Step> steps = {
      {"both running", [] {}, {"inner:began", "node:began"}},
      {"node paused", [&] { node->pause(); }, {"inner:began"}},
      {"node resumed", [&] { node->resume(); }, {"inner:began", "node:began"}},
      {"dispatcher pause, recursive",
       [&] { dispatcher_->pauseEventListenersForTarget(node, true); },
       {}},
      {"dispatcher resume, not recursive",
       [&] { dispatcher_->resumeEventListenersForTarget(node, false); },
       {"node:began"}},
      {"dispatcher resume, recursive",
       [&] { dispatcher_->resumeEventListenersForTarget(node, true); },
       {"inner:began", "node:began"}},
      // The dispatcher's resume does not override the node's own pause.
      {"inner paused, dispatcher resumes all",
       [&] {
         inner->pause();
         dispatcher_->resumeEventListenersForTarget(node, true);
       },
       {"node:began"}},
      {"inner resumed", [&] { inner->resume(); }, {"inner:began", "node:began"}},
      {"node out of the scene, kept",
       [&] {
         // Taken out without cleanup, so the listeners stay registered but silent; the retain
         // keeps the node alive until the next step adds it back and releases it.
         node->retain();
         node->removeFromParentAndCleanup(false);
       },
       {}},
      {"node back in the scene",
       [&] {
         scene_->addChild(node);
         node->release();
       },
       {"inner:began", "node:began"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.apply();
    down(1.f, 1.f);
    up(1.f, 1.f);
    EXPECT_EQ(take(), step.expected);
  }
}

TEST_F(EventDispatcherTest, CleanupAndDestructionRemoveNodeListeners) {
  Node* kept = child(scene_);
  Node* cleaned = child(scene_);
  Node* cleanedChild = child(cleaned);
  onNode(kept, "kept");
  // These references keep the listener objects alive after the dispatcher drops them, so that
  // isRegistered() can still be asked.
  RefPtr<EventListener> onCleaned = onNode(cleaned, "cleaned");
  RefPtr<EventListener> onCleanedChild = onNode(cleanedChild, "cleanedChild");
  const std::size_t before = dispatcher_->getListenerCount();

  cleaned->retain();
  cleaned->removeFromParent();  // with cleanup, for the whole subtree
  EXPECT_EQ(dispatcher_->getListenerCount(), before - 2);
  EXPECT_FALSE(onCleaned->isRegistered());
  EXPECT_FALSE(onCleanedChild->isRegistered());
  // Back in the scene, a cleaned node stays silent: its listeners are gone for good.
  scene_->addChild(cleaned);
  cleaned->release();
  down(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"kept:began"}));
  up(1.f, 1.f);
  take();

  // A node destroyed without a cleanup (never added anywhere) takes its listeners with it.
  Node* orphan = Node::create();
  orphan->retain();
  RefPtr<EventListener> onOrphan = onNode(orphan, "orphan");
  orphan->release();
  director_->stepFrame(0.f);  // drains the autorelease pool: the orphan dies
  EXPECT_FALSE(onOrphan->isRegistered());
  EXPECT_EQ(dispatcher_->getListenerCount(), before - 2);
}

TEST_F(EventDispatcherTest, RemovalForTargetRecursiveOrNot) {
  Node* parent = child(scene_);
  Node* inner = child(parent);
  onNode(parent, "parent", false);
  onNode(inner, "inner", false);
  atPriority(1, "fixed", false);
  dispatcher_->removeEventListenersForTarget(parent, false);
  down(1.f, 1.f);
  up(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"inner:began", "fixed:began"}));
  onNode(parent, "parent", false);
  dispatcher_->removeEventListenersForTarget(parent, true);
  down(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"fixed:began"}));
  EXPECT_EQ(dispatcher_->getListenerCount(), 1u);
}

// ---- changes during a dispatch --------------------------------------------------------------

TEST_F(EventDispatcherTest, ChangesDuringADispatchApplyFromTheNextEvent) {
  Node* node = child(scene_);
  EventListenerTouchOneByOne* later = atPriority(2, "later");
  // Holds the editor after it unregisters itself, so the checks after the dispatch still have an
  // object to ask. It is captured by reference because it is set only after the callback is
  // defined.
  RefPtr<EventListener> self;
  auto* editor = EventListenerTouchOneByOne::create();
  Touch* claimed = nullptr;
  // Edits the listeners while they are being served: removals count at once, also for the listener
  // now running, while additions wait until the next event. The editor removes itself, so this
  // body runs a single time and `later` is not used again.
  editor->onTouchBegan = [&](Touch* touch, Event*) {
    claimed = touch;
    log_.push_back("editor:began");
    dispatcher_->removeEventListener(later);       // not yet reached: hears nothing
    dispatcher_->removeEventListener(self.get());  // the running one
    onNode(node, "added", false);                  // joins from the next event
    atPriority(-5, "addedFirst", false);           // would run first, but not this time
    return true;
  };
  editor->onTouchEnded = [&](Touch*, Event*) { log_.push_back("editor:ended"); };
  dispatcher_->addEventListenerWithFixedPriority(editor, 1);
  self = editor;

  down(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"editor:began"}));
  EXPECT_FALSE(editor->isRegistered());
  EXPECT_FALSE(editor->isClaimed(claimed));  // its "true" came after it was removed
  up(1.f, 1.f);  // the removed claimer hears nothing of the touch it claimed
  EXPECT_EQ(take(), Log{});
  down(1.f, 1.f);
  // The next touch meets the two additions in their proper order, fixed -5 before the node
  // listener; the editor and `later` are gone, which leaves a count of two.
  EXPECT_EQ(take(), (Log{"addedFirst:began", "added:began"}));
  EXPECT_EQ(dispatcher_->getListenerCount(), 2u);
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItsOwnNodeAndEveryoneElse) {
  Node* node = child(scene_);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) {
    log_.push_back("node:began");
    node->removeFromParent();  // releases the last reference to the node and this listener
    // The callback still reads its captures after the node is gone, so the dispatcher has to keep
    // the running listener alive until it returns. This call also takes away `after`, which was
    // not yet reached and hears nothing.
    dispatcher_->removeAllEventListeners();
    return true;
  };
  dispatcher_->addEventListenerWithSceneGraphPriority(listener, node);
  atPriority(1, "after");
  down(1.f, 1.f);
  up(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"node:began"}));
  EXPECT_EQ(dispatcher_->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, AClaimerSkippedAtTheEndDropsItsClaim) {
  Node* node = child(scene_);
  EventListenerTouchOneByOne* listener = onNode(node, "node");
  Touch* seen = nullptr;
  auto* spy = EventListenerTouchOneByOne::create();
  // Runs ahead of the node listener and refuses the touch; its one job is to get hold of the Touch
  // pointer for isClaimed().
  spy->onTouchBegan = [&](Touch* touch, Event*) {
    seen = touch;
    return false;
  };
  dispatcher_->addEventListenerWithFixedPriority(spy, -1);
  down(1.f, 1.f);
  ASSERT_TRUE(listener->isClaimed(seen));
  // Paused before the finger lifts, the listener gets no ended call, yet the claim has to go with
  // the finger; otherwise it would outlast the touch it was made for.
  node->pause();
  up(1.f, 1.f);
  node->resume();
  EXPECT_FALSE(listener->isClaimed(seen));
  EXPECT_EQ(take(), (Log{"node:began"}));
}

// The platform may hand the dispatcher a new finger at the address of one that died while
// claimed (a view destroyed with a finger down): the new finger must not inherit the claim.
TEST_F(EventDispatcherTest, ANewFingerDoesNotInheritAClaimLeftAtItsAddress) {
  bool claim = true;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) { return claim; };
  listener->onTouchMoved = [this](Touch*, Event*) { log_.push_back("moved"); };
  dispatcher_->addEventListenerWithFixedPriority(listener, 1);
  // One Touch object plays both fingers, which gives them the same address without relying on the
  // allocator.
  Touch touch;
  // Builds the event by hand and skips the view, so a second BEGAN can come without an end in
  // between.
  auto send = [&](EventTouch::EventCode code) {
    EventTouch event;
    event.setEventCode(code);
    event.setTouches({&touch});
    dispatcher_->dispatchEvent(&event);
  };
  send(EventTouch::EventCode::BEGAN);
  EXPECT_TRUE(listener->isClaimed(&touch));
  // The second finger is refused. If the old claim survived its BEGAN, the MOVED that follows
  // would be delivered and logged.
  claim = false;
  send(EventTouch::EventCode::BEGAN);  // no end came for the first finger
  send(EventTouch::EventCode::MOVED);
  EXPECT_FALSE(listener->isClaimed(&touch));
  EXPECT_EQ(take(), Log{});
}

// ---- registration ---------------------------------------------------------------------------

TEST_F(EventDispatcherTest, InvalidRegistrationsAreRefused) {
  Node* node = child(scene_);
  // None of its callbacks is set, and the dispatcher turns such a listener away.
  auto* noCallback = EventListenerTouchOneByOne::create();
  dispatcher_->addEventListenerWithFixedPriority(noCallback, 1);
  EXPECT_FALSE(noCallback->isRegistered());

  // Zero is not accepted as a fixed priority: node listeners take the place between the negative
  // and positive ones. The same object is then tried with a null node and refused as well.
  auto* atZero = touchListener("zero");
  dispatcher_->addEventListenerWithFixedPriority(atZero, 0);
  EXPECT_FALSE(atZero->isRegistered());
  dispatcher_->addEventListenerWithSceneGraphPriority(atZero, nullptr);
  EXPECT_FALSE(atZero->isRegistered());

  // The second registration is ignored and the first one stands: the node is still associated, the
  // count is 1 and the touch is heard once.
  auto* twice = touchListener("twice", false);
  dispatcher_->addEventListenerWithSceneGraphPriority(twice, node);
  dispatcher_->addEventListenerWithFixedPriority(twice, -1);
  EXPECT_EQ(twice->getAssociatedNode(), node);
  EXPECT_EQ(dispatcher_->getListenerCount(), 1u);
  down(1.f, 1.f);
  EXPECT_EQ(take(), (Log{"twice:began"}));
}

TEST_F(EventDispatcherTest, DisabledListenersAndDispatcherDeliverNothing) {
  // Either switch alone is enough to silence the listener. It refuses the touch, so a full tap
  // logs just its began once both are on.
  EventListenerTouchOneByOne* listener = atPriority(1, "l", false);
  listener->setEnabled(false);
  tap();
  EXPECT_EQ(take(), Log{});
  listener->setEnabled(true);
  dispatcher_->setEnabled(false);
  tap();
  EXPECT_EQ(take(), Log{});
  dispatcher_->setEnabled(true);
  tap();
  EXPECT_EQ(take(), (Log{"l:began"}));
}

// ---- keyboard and custom events -------------------------------------------------------------

TEST_F(EventDispatcherTest, KeyboardListenersHearPressAndReleaseInOrder) {
  Node* node = child(scene_);
  // Builds a keyboard listener that logs the numeric key code; `stop` affects the release alone,
  // so a press still gets through to the listeners behind.
  auto keys = [this](const std::string& name, bool stop) {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this, name](EventKeyboard::KeyCode code, Event*) {
      log_.push_back(name + ":pressed" + std::to_string(static_cast<int>(code)));
    };
    listener->onKeyReleased = [this, name, stop](EventKeyboard::KeyCode code, Event* event) {
      log_.push_back(name + ":released" + std::to_string(static_cast<int>(code)));
      if (stop) event->stopPropagation();
    };
    return listener;
  };
  dispatcher_->addEventListenerWithSceneGraphPriority(keys("scene", false), scene_);
  dispatcher_->addEventListenerWithSceneGraphPriority(keys("popup", true), node);
  dispatcher_->addEventListenerWithFixedPriority(keys("fixed", false), -1);

  // The code shows up as 6 for KEY_BACK and, further down, 9 for KEY_RETURN; these are the enum's
  // own values, so renumbering it breaks the expectations.
  view_->handleKey(EventKeyboard::KeyCode::KEY_BACK, true);
  view_->handleKey(EventKeyboard::KeyCode::KEY_BACK, false);
  // The popup above the scene takes the release and stops it there.
  EXPECT_EQ(take(), (Log{"fixed:pressed6", "popup:pressed6", "scene:pressed6", "fixed:released6",
                         "popup:released6"}));
  node->pause();
  view_->handleKey(EventKeyboard::KeyCode::KEY_RETURN, false);
  EXPECT_EQ(take(), (Log{"fixed:released9", "scene:released9"}));
}

TEST_F(EventDispatcherTest, CustomEventsReachListenersOfTheirNameWithUserData) {
  Node* node = child(scene_);
  int payload = 42;
  // Makes a callback that reads the user data as an int, so an event sent to these listeners must
  // carry an int pointer or null.
  auto record = [this](const std::string& name) {
    return [this, name](EventCustom* event) {
      const int* data = static_cast<const int*>(event->getUserData());
      log_.push_back(name + ":" + event->getEventName() + ":" +
                     (data ? std::to_string(*data) : "null"));
    };
  };
  EventListenerCustom* added = dispatcher_->addCustomEventListener("GO", record("added"));
  ASSERT_NE(added, nullptr);
  // The shortcut registers the listener itself, at fixed priority 1, so it hears after the
  // listener on the node.
  EXPECT_EQ(added->getFixedPriority(), 1);
  auto* early = EventListenerCustom::create("GO", record("early"));
  dispatcher_->addEventListenerWithFixedPriority(early, -1);
  auto* onScene = EventListenerCustom::create("GO", record("node"));
  dispatcher_->addEventListenerWithSceneGraphPriority(onScene, node);
  dispatcher_->addCustomEventListener("OTHER", record("other"));

  dispatcher_->dispatchCustomEvent("GO", &payload);
  EXPECT_EQ(take(), (Log{"early:GO:42", "node:GO:42", "added:GO:42"}));
  dispatcher_->dispatchCustomEvent("OTHER");
  EXPECT_EQ(take(), (Log{"other:OTHER:null"}));

  // Removal by name reaches fixed and node listeners alike: three go, and the one for the other
  // name is left.
  dispatcher_->removeCustomEventListeners("GO");
  dispatcher_->dispatchCustomEvent("GO", &payload);
  EXPECT_EQ(take(), Log{});
  EXPECT_EQ(dispatcher_->getListenerCount(), 1u);
  dispatcher_->removeEventListenersForType(EventListener::Type::CUSTOM);
  EXPECT_EQ(dispatcher_->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ACustomEventMayBeDispatchedFromInsideAnother) {
  dispatcher_->addCustomEventListener("OUTER", [this](EventCustom*) {
    log_.push_back("outer:begin");
    // The inner dispatch runs to its end before this call returns, so its entry lands between the
    // two outer ones.
    dispatcher_->dispatchCustomEvent("INNER");
    log_.push_back("outer:end");
  });
  dispatcher_->addCustomEventListener("INNER", [this](EventCustom*) {
    log_.push_back("inner");
    // Removes the outer listener while its callback is still on the stack. The callback finishes
    // and logs its end, and the next OUTER finds nobody, so INNER is not sent again either.
    dispatcher_->removeCustomEventListeners("OUTER");
  });
  dispatcher_->dispatchCustomEvent("OUTER");
  EXPECT_EQ(take(), (Log{"outer:begin", "inner", "outer:end"}));
  dispatcher_->dispatchCustomEvent("OUTER");
  EXPECT_EQ(take(), Log{});
}

}  // namespace
}  // namespace engine

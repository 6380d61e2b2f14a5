/*
 * Drives AnimationState over a small parsed skeleton and checks both the order of its
 * notifications and the poses it writes. The fixture's listeners append a line for each
 * notification to a shared log, which the tests compare whole or count. Time moves only through
 * update(), which also delivers the starts and interruptions that setAnimation() leaves pending,
 * while apply() writes the resulting pose into a Skeleton. Skeletons in the tests are built from
 * the same data as the state, so bone 1 is the arm in both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

// "one" lasts 1 s, "half" 0.5 s, "events" 1 s with keys at 0 and 0.5 s, "instant" 0 s.
constexpr const char* kTracks = R"({
  "bones":[{"name":"root"},{"name":"arm","parent":"root","x":10}],
  "events":["begin","middle"],
  "animations":{
    "one":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}}},
    "half":{"bones":{"arm":{"translate":[{"time":0,"x":0},{"time":0.5,"x":10}]}}},
    "events":{"duration":1,"events":[{"time":0,"name":"begin"},
                                     {"time":0.5,"name":"middle","int":7,"string":"x"}]},
    "instant":{}
  }})";

// Records every notification as "<what> <animation>" in order.
class AnimationStateTest : public testing::Test {
 protected:
  // The state listeners are attached before any animation is set, so the log holds a test's
  // notifications from the first one on.
  void SetUp() override {
    data = SkeletonJson::parse(kTracks, 1.f);
    ASSERT_TRUE(data);
    state = std::make_unique<AnimationState>(data);
    // Makes one listener per kind. The closure keeps only the pointer to the text, which is fine
    // because string literals are passed.
    auto record = [this](const char* what) {
      return [this, what](TrackEntry* e) { log.push_back(std::string(what) + " " + name(e)); };
    };
    state->setStartListener(record("start"));
    state->setInterruptListener(record("interrupt"));
    state->setEndListener(record("end"));
    state->setCompleteListener(record("complete"));
    state->setDisposeListener(record("dispose"));
    state->setEventListener([this](TrackEntry* e, const SkeletonEvent& event) {
      log.push_back("event " + event.name + " " + name(e));
    });
  }
  static std::string name(TrackEntry* e) { return e->getAnimationName(); }
  // Advances in equal frames. Rounding the quotient keeps a value just under a whole number, as
  // float division can give, from losing the last frame.
  void step(float seconds, float dt) {
    for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) state->update(dt);
  }
  // Matches whole lines, so an event line that ends in the same animation name is not counted.
  int count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }

  std::shared_ptr<SkeletonData> data;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class LoopingCompletes : public AnimationStateTest, public testing::WithParamInterface<float> {};

// A frame longer than the loop must deliver several completions at once. At 2.5 s per frame, the
// four updates bring the total to 2, 5, 7 and 10.
TEST_P(LoopingCompletes, OncePerLoopWhateverTheFrameLength) {
  const float dt = GetParam();
  TrackEntry* entry = state->setAnimation(0, "one", true);
  // Frames until at least 10 s passed, but less than 11 s.
  int frames = int(std::ceil(10.0 / dt - 1e-6));
  for (int i = 0; i < frames; ++i) state->update(dt);
  EXPECT_EQ(count("complete one"), 10);
  EXPECT_EQ(entry->getCompletedCount(), 10);
  EXPECT_EQ(count("start one"), 1);
  EXPECT_EQ(count("end one"), 0);
  EXPECT_EQ(state->getCurrent(0), entry);
  // The longest case now stands at 10.76 s, still short of an eleventh loop, so the count must not
  // move.
  state->update(0.4f);
  EXPECT_EQ(count("complete one"), 10);
}

// 60 Hz frames, a float-unfriendly step, a step longer than a loop, and an exact loop.
INSTANTIATE_TEST_SUITE_P(AnimationState, LoopingCompletes,
                         testing::Values(1.f / 60.f, 0.1f, 0.37f, 2.5f, 1.f));

// A finished entry stays current: the two seconds after its end add neither a second completion
// nor an end. Its animation time stops at the duration, so apply() keeps writing the last key's 90
// degrees.
TEST_F(AnimationStateTest, SinglePlayCompletesOnceAndHoldsItsLastPose) {
  TrackEntry* entry = state->setAnimation(0, "one", false);
  step(3.f, 0.25f);
  EXPECT_EQ(log, (Log{"start one", "complete one"}));
  EXPECT_EQ(state->getCurrent(0), entry);
  EXPECT_FLOAT_EQ(entry->getAnimationTime(), 1.f);
  Skeleton skeleton(data);
  state->apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.getBones()[1].rotation, 90.f);
}

TEST_F(AnimationStateTest, QueuedAnimationStartsWhenTheFirstCompletes) {
  state->setAnimation(0, "one", false);
  TrackEntry* next = state->addAnimation(0, "half", true, 0.f);
  ASSERT_NE(next, nullptr);
  step(0.9f, 0.1f);
  EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "one");
  // Track time goes from 0.9 to 1.2 s, so "half" starts with the 0.2 s left over rather than at
  // zero.
  state->update(0.3f);  // crosses t = 1: the rest of the frame belongs to "half"
  EXPECT_EQ(state->getCurrent(0), next);
  EXPECT_NEAR(next->getTrackTime(), 0.2f, 1e-5f);
  // The outgoing entry is completed, ended and disposed before the next one reports its start.
  EXPECT_EQ(log, (Log{"start one", "complete one", "end one", "dispose one", "start half"}));
}

struct QueueCase {
  const char* label;
  bool firstLoops;
  float queuedAfter;  // seconds played before addAnimation
  float delay;
  // Seconds from the setAnimation() call, not from the moment of queuing.
  float expectedStart;
};

class QueuedStart : public AnimationStateTest, public testing::WithParamInterface<QueueCase> {};

TEST_P(QueuedStart, FollowsTheDelayRules) {
  const QueueCase& c = GetParam();
  state->setAnimation(0, "one", c.firstLoops);
  step(c.queuedAfter, 0.05f);
  state->addAnimation(0, "half", false, c.delay);
  float t = c.queuedAfter;
  // A finished single play stays current, so the pointer is valid on each pass. The 20 s limit
  // ends the loop if the switch never comes.
  while (state->getCurrent(0)->getAnimationName() == "one" && t < 20.f) {
    state->update(0.05f);
    t += 0.05f;
  }
  // The switch happens inside the frame that reaches the start time; the leftover tells where.
  float switched = t - state->getCurrent(0)->getTrackTime();
  // Subtracting the leftover cancels the frame grid: whether a start at 1.5 s is noticed at t =
  // 1.5 or, through rounding, at 1.55 with 0.05 s already played, the result is 1.5.
  EXPECT_NEAR(switched, c.expectedStart, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    AnimationState, QueuedStart,
    testing::Values(QueueCase{"AfterSinglePlay", false, 0.f, 0.f, 1.f},
                    QueueCase{"AfterSinglePlayWithDelay", false, 0.2f, 0.5f, 1.5f},
                    // A looping entry finishes the loop in progress first.
                    QueueCase{"AtEndOfLoopInProgress", true, 1.3f, 0.f, 2.f},
                    QueueCase{"AtEndOfLoopWithDelay", true, 2.5f, 0.25f, 3.25f},
                    // Queued behind a single play that already ended: counted from queuing.
                    QueueCase{"AfterFinishedPlay", false, 3.f, 0.5f, 3.5f}),
    [](const testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.label); });

TEST_F(AnimationStateTest, QueueOnEmptyTrackWaitsItsDelay) {
  TrackEntry* entry = state->addAnimation(1, "half", false, 0.5f);
  ASSERT_NE(entry, nullptr);
  // The caller already holds the entry, but the track reports nothing current until the delay has
  // passed.
  EXPECT_EQ(state->getCurrent(1), nullptr);
  state->update(0.4f);
  EXPECT_EQ(state->getCurrent(1), nullptr);
  state->update(0.2f);
  EXPECT_EQ(state->getCurrent(1), entry);
  // 0.4 + 0.2 s have passed against a delay of 0.5 s, and the remaining 0.1 s is played in the
  // same update.
  EXPECT_NEAR(entry->getTrackTime(), 0.1f, 1e-5f);
  // Without a delay it is current at once, like setAnimation.
  TrackEntry* now = state->addAnimation(2, "one", true, 0.f);
  EXPECT_EQ(state->getCurrent(2), now);
}

TEST_F(AnimationStateTest, QueuedEntriesPlayInOrder) {
  state->setAnimation(0, "half", false);
  state->addAnimation(0, "one", false, 0.f);
  state->addAnimation(0, "instant", false, 0.25f);
  // "half" ends at 0.5 s, "one" at 1.5 s, and "instant" starts 0.25 s later at 1.75 s. Frames of
  // 0.125 s add up exactly in binary, so rounding plays no part.
  step(2.f, 0.125f);
  // An animation of zero length starts and completes too, then holds its track like any other
  // finished play, so no end follows.
  EXPECT_EQ(log,
            (Log{"start half", "complete half", "end half", "dispose half", "start one",
                 "complete one", "end one", "dispose one", "start instant", "complete instant"}));
  EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "instant");
}

TEST_F(AnimationStateTest, ClearingStopsAndFiresEndAtOnce) {
  state->setAnimation(0, "one", true);
  state->addAnimation(0, "half", false, 0.f);
  state->setAnimation(1, "half", true);
  state->update(0.25f);
  log.clear();
  // Unlike setAnimation(), this delivers its notifications before returning, track by track with
  // the current entry ahead of the queued one.
  state->clearTracks();
  // The queued entry never started: it is only disposed.
  EXPECT_EQ(log, (Log{"end one", "dispose one", "dispose half", "end half", "dispose half"}));
  EXPECT_EQ(state->getCurrent(0), nullptr);
  EXPECT_EQ(state->getCurrent(1), nullptr);
  log.clear();
  step(3.f, 0.1f);
  EXPECT_TRUE(log.empty());
  // The skeleton falls back to its setup pose.
  Skeleton skeleton(data);
  // A value that no animation writes shows that apply() resets the bones even when no track is
  // playing.
  skeleton.getBones()[1].rotation = 33.f;
  state->apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.getBones()[1].rotation, 0.f);
  EXPECT_FLOAT_EQ(skeleton.getBones()[1].x, 10.f);
}

TEST_F(AnimationStateTest, ClearTrackLeavesTheOthers) {
  state->setAnimation(0, "one", true);
  TrackEntry* kept = state->setAnimation(1, "half", true);
  state->update(0.1f);
  log.clear();
  state->clearTrack(0);
  state->clearTrack(7);  // never used: nothing happens
  state->clearTrack(-1);
  EXPECT_EQ(log, (Log{"end one", "dispose one"}));
  EXPECT_EQ(state->getCurrent(1), kept);
}

TEST_F(AnimationStateTest, SetAnimationInterruptsAndDiscardsTheQueue) {
  state->setAnimation(0, "one", false);
  state->addAnimation(0, "events", false, 0.f);
  state->update(0.5f);
  log.clear();
  TrackEntry* replaced = state->setAnimation(0, "half", false);
  // Nothing is delivered from setAnimation itself, so the caller can attach entry listeners.
  EXPECT_TRUE(log.empty());
  bool sawOwnStart = false;
  // Attached after setAnimation() returned, yet it still sees the start, because that waits for
  // the next update.
  replaced->setStartListener([&](TrackEntry* e) { sawOwnStart = e == replaced; });
  // An update of zero length moves no time but delivers what is pending.
  state->update(0.f);
  EXPECT_TRUE(sawOwnStart);
  // The queued "events" entry never started, so it gets a dispose without an interrupt or an end.
  EXPECT_EQ(log, (Log{"interrupt one", "end one", "dispose one", "dispose events", "start half"}));
}

// Failed calls return null and must leave the playing entry current, so a mistyped name does not
// stop a track.
TEST_F(AnimationStateTest, UnknownAnimationOrTrackChangesNothing) {
  TrackEntry* entry = state->setAnimation(0, "one", true);
  EXPECT_EQ(state->setAnimation(0, "nope", true), nullptr);
  EXPECT_EQ(state->addAnimation(0, "nope", true, 0.f), nullptr);
  EXPECT_EQ(state->setAnimation(-1, "one", true), nullptr);
  EXPECT_EQ(state->getCurrent(0), entry);
  EXPECT_EQ(state->getCurrent(-1), nullptr);
  EXPECT_EQ(state->getCurrent(99), nullptr);

  // A state and a skeleton without data must accept the same calls; the ones without an EXPECT
  // only have to return.
  AnimationState empty(nullptr);
  EXPECT_EQ(empty.setAnimation(0, "one", true), nullptr);
  empty.update(1.f);
  empty.clearTracks();
  Skeleton none(nullptr);
  empty.apply(none);
}

TEST_F(AnimationStateTest, EntryListenerRunsBeforeTheStateListener) {
  TrackEntry* entry = state->setAnimation(0, "one", false);
  entry->setStartListener([this](TrackEntry*) { log.push_back("own start"); });
  entry->setCompleteListener([this](TrackEntry*) { log.push_back("own complete"); });
  entry->setEndListener([this](TrackEntry*) { log.push_back("own end"); });
  // One update covers the whole second, so it delivers both the start and the completion.
  state->update(1.f);
  state->clearTracks();
  EXPECT_EQ(log, (Log{"own start", "start one", "own complete", "complete one", "own end",
                      "end one", "dispose one"}));
}

TEST_F(AnimationStateTest, EventsFireOncePerLoopInTimeOrder) {
  TrackEntry* entry = state->setAnimation(0, "events", true);
  std::vector<int> payloads;
  entry->setEventListener(
      [&](TrackEntry*, const SkeletonEvent& e) { payloads.push_back(e.intValue); });
  state->update(0.f);  // the key at 0 fires on the first update, even without time passing
  EXPECT_EQ(log, (Log{"start events", "event begin events"}));
  // The key at 0 has already fired and does not fire again in the first loop. Two seconds end
  // exactly on a loop boundary, so the log closes with the third "begin", after the second
  // completion.
  step(2.f, 0.1f);
  EXPECT_EQ(log, (Log{"start events", "event begin events", "event middle events",
                      "complete events", "event begin events", "event middle events",
                      "complete events", "event begin events"}));
  // "begin" has no int in the data and reports 0; "middle" carries 7.
  EXPECT_EQ(payloads, (std::vector<int>{0, 7, 0, 7, 0}));
}

TEST_F(AnimationStateTest, TimeScaleSlowsAndStops) {
  TrackEntry* entry = state->setAnimation(0, "one", true);
  state->setTimeScale(0.5f);
  state->update(1.f);
  EXPECT_NEAR(entry->getTrackTime(), 0.5f, 1e-6f);
  state->setTimeScale(0.f);
  state->update(1.f);
  EXPECT_NEAR(entry->getTrackTime(), 0.5f, 1e-6f);
  // A negative scale is stored as 0, so time can stand still but not run backwards.
  state->setTimeScale(-3.f);
  EXPECT_FLOAT_EQ(state->getTimeScale(), 0.f);
  state->setTimeScale(2.f);
  // 0.25 s at double speed adds the missing 0.5 s, which ends the first loop exactly.
  state->update(0.25f);
  EXPECT_NEAR(entry->getTrackTime(), 1.f, 1e-6f);
  EXPECT_EQ(count("complete one"), 1);
}

TEST_F(AnimationStateTest, ListenersMayChangeTheTracks) {
  // The helper pattern: on completion clear everything and start something else.
  TrackEntry* first = state->setAnimation(0, "half", false);
  // The listener clears the very entry whose completion is being delivered, so the state has to
  // cope with tracks changing under it.
  first->setCompleteListener([this](TrackEntry*) {
    state->clearTracks();
    state->setAnimation(0, "one", true);
    state->update(0.f);  // nested update from inside a delivery
  });
  step(1.f, 0.1f);
  // The entry's listener runs first and clears the tracks, yet "complete half" comes before "end
  // half": notifications raised during a delivery wait until it is finished. "one" has played only
  // about half a second by the end, so it does not complete.
  EXPECT_EQ(log, (Log{"start half", "complete half", "end half", "dispose half", "start one"}));
  EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "one");
}

TEST_F(AnimationStateTest, LaterTracksOverrideEarlierOnes) {
  state->setAnimation(0, "one", false);
  state->setAnimation(1, "half", false);
  state->update(0.5f);
  Skeleton skeleton(data);
  state->apply(skeleton);
  skeleton.updateWorldTransform();
  const Bone& arm = skeleton.getBones()[1];
  // Halfway through "one" the arm stands at 45 of 90 degrees. The translation is added to the
  // setup position, so x is 10 + 10 = 20.
  EXPECT_FLOAT_EQ(arm.rotation, 45.f);  // only track 0 rotates
  EXPECT_FLOAT_EQ(arm.x, 20.f);         // only track 1 translates
}

}  // namespace
}  // namespace engine

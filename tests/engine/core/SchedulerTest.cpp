/*
 * Drives a Scheduler frame by frame and compares the exact frames, time steps or call order its
 * callbacks report. The fixture owns the scheduler and a frame counter that goes up just before
 * each update, so a record tells which update ran the callback. Timers are keyed by target address
 * and string, per-frame updates by target alone; the targets are plain ints whose values are never
 * read. Callbacks write into vectors local to the test, so no frame may be stepped after those are
 * gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;
using Log = std::vector<std::string>;

class SchedulerTest : public testing::Test {
 protected:
  // RefPtr takes a reference of its own, so the one that `new` came with is dropped and the
  // fixture is left as owner.
  SchedulerTest() : scheduler_(new Scheduler()) { scheduler_->release(); }

  // Steps `n` frames, counting them from 1 across calls.
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      ++frame_;
      scheduler_->update(dt);
    }
  }

  // A callback that records the frame it ran in.
  Scheduler::Callback recordFrame(std::vector<int>* into) {
    return [this, into](float) { into->push_back(frame_); };
  }

  RefPtr<Scheduler> scheduler_;
  int frame_ = 0;
  // Addresses used as targets.
  int a_ = 0, b_ = 0, c_ = 0;
};

struct CadenceCase {
  const char* name;
  float interval;
  float dt;
  int period;  // frames between calls
};

void PrintTo(const CadenceCase& c, std::ostream* os) { *os << c.name; }

class SchedulerCadence : public SchedulerTest, public testing::WithParamInterface<CadenceCase> {};

// Accumulate-and-subtract: every call lands on an exact multiple of the period, also after
// thousands of frames, and float steps that sum to a hair under the interval still count.
TEST_P(SchedulerCadence, FiresWhereAccumulatedTimeReachesTheIntervalWithoutDrift) {
  const CadenceCase& c = GetParam();
  std::vector<int> calls;
  scheduler_->schedule(recordFrame(&calls), &a_, c.interval, false, "tick");
  // Leaves room for a thousand calls: a period of 3 runs 3000 frames, and the last call must land
  // on frame 3000 exactly, so one frame of drift anywhere fails.
  const int total = c.period * 1000;
  frames(total, c.dt);
  ASSERT_EQ(calls.size(), 1000u);
  for (std::size_t i = 0; i < calls.size(); ++i)
    ASSERT_EQ(calls[i], c.period * static_cast<int>(i + 1)) << "call " << i;
}

INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerCadence,
                         testing::Values(CadenceCase{"TwentiethAt60", 0.05f, kFrame, 3},
                                         CadenceCase{"TenthAt60", 0.1f, kFrame, 6},
                                         CadenceCase{"HalfAt30", 0.5f, 1.f / 30.f, 15},
                                         CadenceCase{"OneFrame", kFrame, kFrame, 1},
                                         // 3 × 0.1f sums below 0.3f: only the epsilon reaches it.
                                         CadenceCase{"ThreeTenthsByTenths", 0.3f, 0.1f, 3}),
                         [](const auto& info) { return info.param.name; });

// Interval 0, no repeats and a delay of 3.5 s make a one-shot timer: 3.5 × 60 = 210 frames. The
// callback is handed the whole delay, not the last frame's time, and the key is no longer
// scheduled after the call.
TEST_F(SchedulerTest, OnceAfterThreeAndAHalfSecondsFiresAtFrame210Only) {
  std::vector<int> calls;
  float given = 0.f;
  scheduler_->schedule(
      [&](float dt) {
        calls.push_back(frame_);
        given = dt;
      },
      &a_, 0.f, 0, 3.5f, false, "FINISHED_SCHEDULER");
  frames(209);
  EXPECT_TRUE(calls.empty());
  frames(1);
  EXPECT_EQ(calls, (std::vector<int>{210}));
  EXPECT_FLOAT_EQ(given, 3.5f);
  EXPECT_FALSE(scheduler_->isScheduled("FINISHED_SCHEDULER", &a_));
  frames(300);
  EXPECT_EQ(calls.size(), 1u);
}

// A repeat of 2 means three calls. At 0.1 s a frame, the 1 s delay ends on frame 10 and the 0.5 s
// intervals on 15 and 20; the other twenty frames show that nothing follows.
TEST_F(SchedulerTest, RepeatWithDelayMakesOneCallAfterTheDelayThenRepeatMore) {
  std::vector<int> calls;
  std::vector<float> dts;
  scheduler_->schedule(
      [&](float dt) {
        calls.push_back(frame_);
        dts.push_back(dt);
      },
      &a_, 0.5f, 2, 1.f, false, "r");
  frames(40, 0.1f);
  EXPECT_EQ(calls, (std::vector<int>{10, 15, 20}));
  ASSERT_EQ(dts.size(), 3u);
  EXPECT_FLOAT_EQ(dts[0], 1.f);
  EXPECT_FLOAT_EQ(dts[1], 0.5f);
  EXPECT_FALSE(scheduler_->isScheduled("r", &a_));
}

// With interval 0 the timer gets each step unchanged, so exact float equality holds. Repeat 2
// allows three calls, one at 0.02 and two at 0.03, and the last two of the five frames stay
// silent.
TEST_F(SchedulerTest, EveryFrameTimerGetsTheFrameTimeAndStopsAfterItsRepeats) {
  std::vector<float> dts;
  scheduler_->schedule([&](float dt) { dts.push_back(dt); }, &a_, 0.f, 2, 0.f, false, "f");
  frames(1, 0.02f);
  frames(4, 0.03f);
  EXPECT_EQ(dts, (std::vector<float>{0.02f, 0.03f, 0.03f}));
  EXPECT_FALSE(scheduler_->isScheduled("f", &a_));
}

TEST_F(SchedulerTest, LargeStepFiresOncePerIntervalItCoversAndKeepsTheRest) {
  std::vector<int> calls;
  scheduler_->schedule(recordFrame(&calls), &a_, 0.1f, false, "t");
  // 0.35 covers three intervals of 0.1 and leaves 0.05; the next step of 0.05 completes the
  // fourth.
  frames(1, 0.35f);
  EXPECT_EQ(calls.size(), 3u);
  frames(1, 0.05f);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SchedulerTest, PausedTargetNeitherFiresNorAccumulates) {
  std::vector<int> paused, running;
  scheduler_->schedule(recordFrame(&paused), &a_, 0.05f, false, "t");
  scheduler_->schedule(recordFrame(&running), &b_, 0.f, false, "other");
  frames(2);
  scheduler_->pauseTarget(&a_);
  EXPECT_TRUE(scheduler_->isTargetPaused(&a_));
  EXPECT_FALSE(scheduler_->isTargetPaused(&b_));
  frames(30);
  EXPECT_TRUE(paused.empty());
  // The other target ran in 2 + 30 frames, which shows that the pause held back one target and not
  // the scheduler.
  EXPECT_EQ(running.size(), 32u);
  scheduler_->resumeTarget(&a_);
  // Two frames were accumulated before the pause; the next one completes the interval.
  frames(1);
  EXPECT_EQ(paused, (std::vector<int>{33}));
}

// A pause is remembered for the target itself, even with no timer yet; passing `paused` as false
// when scheduling later does not lift it.
TEST_F(SchedulerTest, PausingAnUnknownTargetHoldsItsLaterTimers) {
  std::vector<int> calls;
  scheduler_->pauseTarget(&a_);
  scheduler_->schedule(recordFrame(&calls), &a_, 0.f, false, "t");
  frames(5);
  EXPECT_TRUE(calls.empty());
  scheduler_->resumeTarget(&a_);
  frames(1);
  EXPECT_EQ(calls, (std::vector<int>{6}));

  // `paused` applies to a target not seen before.
  std::vector<int> held;
  scheduler_->schedule(recordFrame(&held), &b_, 0.f, true, "t");
  frames(3);
  EXPECT_TRUE(held.empty());
  EXPECT_TRUE(scheduler_->isTargetPaused(&b_));
}

TEST_F(SchedulerTest, TimeScaleScalesWhatEveryCallbackSees) {
  std::vector<int> calls;
  std::vector<float> dts;
  scheduler_->setTimeScale(2.f);
  scheduler_->schedule(recordFrame(&calls), &a_, 0.1f, false, "t");
  scheduler_->scheduleUpdate([&](float dt) { dts.push_back(dt); }, &b_, 0, false);
  // Doubled steps are 1/30 s, so 0.1 s is reached every third frame instead of every sixth.
  frames(6);
  EXPECT_EQ(calls, (std::vector<int>{3, 6}));
  ASSERT_FALSE(dts.empty());
  EXPECT_FLOAT_EQ(dts.front(), 2.f * kFrame);
}

TEST_F(SchedulerTest, RemovalInsideATickTakesEffectAtOnce) {
  Log log;
  // a_ removes b_'s timer, which comes after it in the same tick.
  scheduler_->schedule(
      [&](float) {
        log.push_back("a");
        scheduler_->unschedule("b", &b_);
      },
      &a_, 0.f, false, "a");
  scheduler_->schedule([&](float) { log.push_back("b"); }, &b_, 0.f, false, "b");
  // c_ removes itself and every other timer of its target, including one later in the tick.
  scheduler_->schedule(
      [&](float) {
        log.push_back("c1");
        scheduler_->unscheduleAllForTarget(&c_);
      },
      &c_, 0.f, false, "c1");
  scheduler_->schedule([&](float) { log.push_back("c2"); }, &c_, 0.f, false, "c2");
  // Frame 1 logs a and c1, whose removals silence b and c2 before their turn. Frames 2 and 3 leave
  // just a, which then unschedules a key that is already gone.
  frames(3);
  EXPECT_EQ(log, (Log{"a", "c1", "a", "a"}));
  EXPECT_FALSE(scheduler_->isScheduled("c2", &c_));
}

TEST_F(SchedulerTest, TimerAddedDuringATickFirstRunsInTheNext) {
  std::vector<int> added;
  scheduler_->schedule(
      [&](float) {
        scheduler_->schedule(recordFrame(&added), &b_, 0.f, false, "late");
        // Without this, the second tick would run the adder again and reschedule the key under
        // test.
        scheduler_->unschedule("adder", &a_);
      },
      &a_, 0.f, false, "adder");
  frames(1);
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(scheduler_->isScheduled("late", &b_));
  frames(1);
  EXPECT_EQ(added, (std::vector<int>{2}));
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesTheCallbackAndKeepsTheTime) {
  Log log;
  scheduler_->schedule([&](float) { log.push_back("old"); }, &a_, 0.1f, false, "k");
  frames(1, 0.06f);
  // A fresh timer would hold just 0.06 after the next step and stay silent; firing shows that the
  // key kept its earlier 0.06.
  scheduler_->schedule([&](float) { log.push_back("new"); }, &a_, 0.1f, false, "k");
  frames(1, 0.06f);  // 0.12 accumulated across both registrations
  EXPECT_EQ(log, (Log{"new"}));

  // Replaced from inside its own call: this call finishes, the next one is the new callback.
  log.clear();
  scheduler_->schedule(
      [&](float) {
        log.push_back("self");
        scheduler_->schedule([&](float) { log.push_back("successor"); }, &b_, 0.f, false, "s");
      },
      &b_, 0.f, false, "s");
  // The timer on a_ stays quiet meanwhile: it carries about 0.02 over and two frames add 0.033,
  // short of 0.1.
  frames(2);
  EXPECT_EQ(log, (Log{"self", "successor"}));
}

// The system update is registered first and priority -1 after priority 5, so registration order
// alone cannot give this result. Lower numbers run first, and equal ones keep the order they were
// added in.
TEST_F(SchedulerTest, UpdatesByPriorityThenTimersThenSystemUpdates) {
  Log log;
  scheduler_->scheduleUpdate([&](float) { log.push_back("system"); }, &a_,
                             Scheduler::PRIORITY_SYSTEM, false);
  scheduler_->schedule([&](float) { log.push_back("timer"); }, &b_, 0.f, false, "t");
  scheduler_->scheduleUpdate([&](float) { log.push_back("p5"); }, &b_, 5, false);
  scheduler_->scheduleUpdate([&](float) { log.push_back("p-1"); }, &c_, -1, false);
  int d = 0;
  scheduler_->scheduleUpdate([&](float) { log.push_back("p5-later"); }, &d, 5, false);
  frames(1);
  EXPECT_EQ(log, (Log{"p-1", "p5", "p5-later", "timer", "system"}));

  log.clear();
  scheduler_->unscheduleUpdate(&b_);
  scheduler_->pauseTarget(&c_);
  frames(1);
  EXPECT_EQ(log, (Log{"p5-later", "timer", "system"}));
}

TEST_F(SchedulerTest, UpdateThatUnschedulesItselfOrAddsAnotherIsSafe) {
  Log log;
  scheduler_->scheduleUpdate(
      [&](float) {
        log.push_back("once");
        scheduler_->unscheduleUpdate(&a_);
        // Priority -5 would come before the running update, but the addition waits for the next
        // frame, so three frames give one call of the first and two of the second.
        scheduler_->scheduleUpdate([&](float) { log.push_back("added"); }, &b_, -5, false);
      },
      &a_, 0, false);
  frames(3);
  EXPECT_EQ(log, (Log{"once", "added", "added"}));
}

TEST_F(SchedulerTest, UnscheduleAllEmptiesEveryTarget) {
  std::vector<int> calls;
  scheduler_->schedule(recordFrame(&calls), &a_, 0.f, false, "1");
  scheduler_->schedule(recordFrame(&calls), &b_, 0.f, false, "2");
  scheduler_->scheduleUpdate(recordFrame(&calls), &c_, 0, false);
  scheduler_->pauseTarget(&c_);
  scheduler_->unscheduleAll();
  frames(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(scheduler_->isScheduled("1", &a_));
  // The pause state goes along with the callbacks.
  EXPECT_FALSE(scheduler_->isTargetPaused(&c_));
}

}  // namespace
}  // namespace engine

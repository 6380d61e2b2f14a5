/*
 * Drives the director's scheduler by hand, in steps of 0.1 s, and counts how often the callbacks
 * set up through QXScheduleHelper run. Timers are told apart by target address and key together.
 * Each test ends by destroying the director, so its timers do not carry over. A last test checks
 * that exitApp asks the director to end.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "quillox/utils/QXScheduleHelper.h"
#include "quillox/utils/QXSystemUtils.h"

namespace {

// Steps the director's scheduler directly in exact tenths of a second.
class QXScheduleHelperTest : public testing::Test {
 protected:
  // The callbacks capture locals of the test body by reference, so their scheduler must not be
  // stepped again afterwards. The pool is a member and thus still exists while this runs.
  void TearDown() override { engine::Director::destroyInstance(); }
  static void step(int tenths) {
    for (int i = 0; i < tenths; ++i) QXScheduleHelper::getScheduler()->update(0.1f);
  }
  // Tearing the director down drains the current pool; with none on the stack the engine makes
  // a process-wide one that the leak checker reports at exit.
  engine::AutoreleasePool pool_;
  // These two lend only their addresses as targets; their values play no part.
  int owner_ = 0;
  int other_ = 0;
};

TEST_F(QXScheduleHelperTest, ActsOnTheDirectorsScheduler) {
  EXPECT_EQ(QXScheduleHelper::getScheduler(), engine::Director::getInstance()->getScheduler());
}

TEST_F(QXScheduleHelperTest, IntervalTimersRepeatForever) {
  int calls = 0;
  QXScheduleHelper::schedule([&](float) { ++calls; }, &owner_, 0.5f, "tick");
  // 25 steps make 2.5 s, which holds five intervals of 0.5 s.
  step(25);
  EXPECT_EQ(calls, 5);
}

TEST_F(QXScheduleHelperTest, FrameTimersRunEveryUpdateWithItsTime) {
  std::vector<float> seen;
  QXScheduleHelper::schedule([&](float dt) { seen.push_back(dt); }, &owner_, "frame");
  step(3);
  ASSERT_EQ(seen.size(), 3u);
  for (float dt : seen) EXPECT_FLOAT_EQ(dt, 0.1f);
}

TEST_F(QXScheduleHelperTest, RepeatAndDelayCountFromTheFirstCall) {
  int calls = 0;
  // First call after 0.5 s, then two more one second apart: 0.5, 1.5, 2.5.
  QXScheduleHelper::schedule([&](float) { ++calls; }, &owner_, 1.f, 2, 0.5f, "limited");
  step(4);
  EXPECT_EQ(calls, 0);
  step(1);
  EXPECT_EQ(calls, 1);
  // Runs on to 2.5 s, the time of the third and last call.
  step(20);
  EXPECT_EQ(calls, 3);
}

TEST_F(QXScheduleHelperTest, ScheduleOnceRunsOnceAfterItsDelay) {
  int calls = 0;
  QXScheduleHelper::scheduleOnce([&](float) { ++calls; }, &owner_, 3.5f, "once");
  // 34 steps reach 3.4 s, just short of the delay. The next two go to 3.6 s, so float rounding
  // around 3.5 s cannot decide the outcome.
  step(34);
  EXPECT_EQ(calls, 0);
  step(2);
  EXPECT_EQ(calls, 1);
  step(50);
  EXPECT_EQ(calls, 1);
}

TEST_F(QXScheduleHelperTest, UnscheduleByKeyOrByTarget) {
  int a = 0, b = 0, c = 0;
  QXScheduleHelper::schedule([&](float) { ++a; }, &owner_, "a");
  QXScheduleHelper::schedule([&](float) { ++b; }, &owner_, "b");
  // Same key as the first timer but another target, so it must survive both unschedule calls.
  QXScheduleHelper::schedule([&](float) { ++c; }, &other_, "a");
  QXScheduleHelper::unschedule(&owner_, "a");
  step(1);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 1, 1}));
  QXScheduleHelper::unschedule(&owner_);
  step(1);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 1, 2}));
}

TEST_F(QXScheduleHelperTest, PauseAndResumeTheWholeTarget) {
  int mine = 0, theirs = 0;
  QXScheduleHelper::schedule([&](float) { ++mine; }, &owner_, "a");
  QXScheduleHelper::schedule([&](float) { ++theirs; }, &other_, "a");
  QXScheduleHelper::pause(&owner_);
  step(2);
  QXScheduleHelper::resume(&owner_);
  // The two steps spent paused are not made up later: mine ends at 1, while theirs has counted all
  // three.
  step(1);
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(theirs, 3);
}

TEST(QXSystemUtilsExit, EndsTheDirector) {
  // Declared first so that it is still on the stack when the director is destroyed at the end.
  engine::AutoreleasePool pool;
  EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
  QXSystemUtils::exitApp();
  EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
  engine::Director::destroyInstance();
}

}  // namespace

/*
 * Checks how QXDirector counts runs, measures time in the background, locks touches and tells
 * phones from tablets. The fixtures build on ServicesTest, which supplies a scratch store, a
 * silent player and a wall clock that the tests set by hand. Where a known time matters, the clock
 * must be set before QXDirector::init, because init reads it and stores the counters. After that
 * the tests dispatch custom events, simulate touches or step frames, and compare the static
 * getters with the expected state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/GLView.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/base/QXDirector.h"
#include "tests/quillox/base/ServicesFixture.h"
#include "tests/support/ScopedTimeZone.h"

namespace quillox::test {
namespace {

using tessaroam::test::ScopedTimeZone;

// 2026-03-01 10:00:00 UTC.
constexpr long kMorning = 1772359200;
constexpr long kHour = 3600;

class QXDirectorTest : public ServicesTest {
 protected:
  // Pins the local zone, since the stored date is a local one and would otherwise depend on the
  // machine. As a member it outlives SetUp and TearDown; a test may put another zone on top for
  // its own scope.
  ScopedTimeZone utc_{"UTC0"};
};

// ---- run counters -------------------------------------------------------------------------

struct Start {
  const char* what;
  // Wall clock at the start, in seconds since the epoch.
  long time;
  int runCount;
  bool firstRun;
  bool todayFirstRun;
  // Stays at the first row's time in later rows: a restart must not overwrite it.
  long firstRunTime;
  const char* todayDate;
};

TEST_F(QXDirectorTest, CountsRunsAcrossRestartsAndDays) {
  // The rows are consecutive starts, so their order matters. Counted from 10:00, 13 h 59 min is
  // 23:59 on the same day, 14 h and 1 s is 00:00:01 on 2 March, and 20 h is 06:00 that day. Only a
  // change of date makes todayFirstRun true again; the time elapsed plays no part.
  const Start starts[] = {
      {"first start", kMorning, 1, true, true, kMorning, "2026-03-01"},
      {"same evening", kMorning + 13 * kHour + 59 * 60, 2, false, false, kMorning, "2026-03-01"},
      {"just after midnight", kMorning + 14 * kHour + 1, 3, false, true, kMorning, "2026-03-02"},
      {"later that day", kMorning + 20 * kHour, 4, false, false, kMorning, "2026-03-02"},
      {"a week later", kMorning + 7 * 24 * kHour, 5, false, true, kMorning, "2026-03-08"},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    setNow(start.time);
    QXDirector::init();
    EXPECT_EQ(QXDirector::getRunCount(), start.runCount);
    EXPECT_EQ(QXDirector::isFirstRun(), start.firstRun);
    EXPECT_EQ(QXDirector::isTodayFirstRun(), start.todayFirstRun);
    EXPECT_EQ(QXDirector::getFirstRunTime(), start.firstRunTime);
    EXPECT_EQ(QXDirector::getLastRunTime(), start.time);
    EXPECT_EQ(QXDirector::getTodayDate(), start.todayDate);
    // Closes the store, so the next row's count can only come from the file and not from values
    // still in memory.
    restart();
  }
}

TEST_F(QXDirectorTest, TodayIsTheLocalDate) {
  // 23:30 in London is already the next morning in Seoul.
  setNow(kMorning + 13 * kHour + 30 * 60);
  // POSIX zone strings count westwards, so "KST-9" lies nine hours ahead of UTC: 23:30 on 1 March
  // becomes 08:30 on 2 March.
  ScopedTimeZone seoul("KST-9");
  QXDirector::init();
  EXPECT_EQ(QXDirector::getTodayDate(), "2026-03-02");
}

TEST_F(QXDirectorTest, CountersAreFlushedAtOnce) {
  setNow(kMorning);
  QXDirector::init();
  // Another handle on the same file sees what init stored without any further flush.
  engine::KeyValueStore other(engine::KeyValueStore::getInstance()->getPath());
  EXPECT_EQ(other.getIntegerForKey(QXDirector::KEY_RUN_COUNT), 1);
  // Times are kept as decimal text while the run count is an integer, so each needs its own
  // getter.
  EXPECT_EQ(other.getStringForKey(QXDirector::KEY_FIRST_RUN_TIME), std::to_string(kMorning));
  EXPECT_EQ(other.getStringForKey(QXDirector::KEY_TODAY_DATE), "2026-03-01");
}

TEST_F(QXDirectorTest, MissingOrDamagedValuesReadAsDefaults) {
  // No init has run here, so the store is empty. A count of 0 is not a first run; that takes a
  // count of 1.
  EXPECT_EQ(QXDirector::getRunCount(), 0);
  EXPECT_FALSE(QXDirector::isFirstRun());
  EXPECT_EQ(QXDirector::getTodayDate(), "");
  EXPECT_EQ(QXDirector::getFirstRunTime(), 0);
  auto* store = engine::KeyValueStore::getInstance();
  // Written straight to the store, without init, so that the getters meet text that is no number,
  // and then an empty string. Both read as 0.
  store->setStringForKey(QXDirector::KEY_FIRST_RUN_TIME, "not a time");
  store->setStringForKey(QXDirector::KEY_LAST_RUN_TIME, "");
  EXPECT_EQ(QXDirector::getFirstRunTime(), 0);
  EXPECT_EQ(QXDirector::getLastRunTime(), 0);
}

TEST_F(QXDirectorTest, AnUnreadableClockCountsTheRunAtTimeZero) {
  // An empty optional is the clock's way of reporting failure. The run is still counted, with time
  // 0, and the date that follows from it is 1 January 1970 because utc_ holds the zone at UTC.
  QXSystemUtils::setTimeSource([] { return std::optional<QXSystemUtils::TimeValue>(); });
  QXDirector::init();
  EXPECT_EQ(QXDirector::getRunCount(), 1);
  EXPECT_EQ(QXDirector::getFirstRunTime(), 0);
  EXPECT_EQ(QXDirector::getTodayDate(), "1970-01-01");
}

// ---- background and foreground ------------------------------------------------------------

class QXDirectorEventsTest : public QXDirectorTest {
 protected:
  // The base SetUp comes first because it installs the player and the scratch directory that
  // playBGM and soundFile need. The clock stands at kMorning when init runs, and stays there until
  // a test moves it.
  void SetUp() override {
    QXDirectorTest::SetUp();
    setNow(kMorning);
    QXDirector::init();
    music_ = QXAudioEngine::playBGM(soundFile("music.mp3"), true);
  }
  // The tests check results right after this call without stepping a frame, so they rely on the
  // listeners running before it returns.
  static void dispatch(const char* name) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
  }
  // The id playBGM returned, used to ask the silent player for the state of that one sound.
  int music_ = -1;
};

TEST_F(QXDirectorEventsTest, MeasuresTheStayAwayAndHoldsTheAudioMeanwhile) {
  setNow(kMorning + 100, 250000);
  dispatch(QXDirector::EVENT_ENTER_BACKGROUND);
  EXPECT_EQ(QXDirector::getBackgroundStayTime(), 0.0);
  EXPECT_TRUE(QXAudioEngine::getInstance()->isPaused());
  EXPECT_EQ(player_->getState(music_), engine::AudioState::PAUSED);

  // From 100.25 s to 142.75 s after kMorning makes 42.5 s. The microseconds have to be counted, as
  // whole seconds alone would give 42.
  setNow(kMorning + 142, 750000);
  dispatch(QXDirector::EVENT_ENTER_FOREGROUND);
  EXPECT_NEAR(QXDirector::getBackgroundStayTime(), 42.5, 1e-3);
  EXPECT_FALSE(QXAudioEngine::getInstance()->isPaused());
  EXPECT_EQ(player_->getState(music_), engine::AudioState::PLAYING);

  // A second stay starts from zero again.
  dispatch(QXDirector::EVENT_ENTER_BACKGROUND);
  EXPECT_EQ(QXDirector::getBackgroundStayTime(), 0.0);
}

TEST_F(QXDirectorEventsTest, AForegroundWithoutABackgroundCountsFromTheEpoch) {
  // With no background event there is no start time to subtract but zero, so the stay comes out as
  // the whole time since the epoch.
  dispatch(QXDirector::EVENT_ENTER_FOREGROUND);
  EXPECT_NEAR(QXDirector::getBackgroundStayTime(), static_cast<double>(kMorning), 1.0);
}

TEST_F(QXDirectorEventsTest, ScenesHearTheEventsAfterTheServices) {
  // A scene's own listener runs after the services and already sees the stay time.
  auto* scene = engine::Scene::create();
  engine::Director::getInstance()->runWithScene(scene);
  // A frame of zero length lets the director take the scene without moving time on.
  engine::Director::getInstance()->stepFrame(0.f);
  // No stay time is negative, so a value still at -1 would show that the listener never ran.
  double seen = -1.0;
  bool pausedSeen = false;
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  dispatcher->addEventListenerWithSceneGraphPriority(
      engine::EventListenerCustom::create(
          QXDirector::EVENT_ENTER_FOREGROUND,
          [&](engine::EventCustom*) { seen = QXDirector::getBackgroundStayTime(); }),
      scene);
  dispatcher->addEventListenerWithSceneGraphPriority(
      engine::EventListenerCustom::create(
          QXDirector::EVENT_ENTER_BACKGROUND,
          [&](engine::EventCustom*) { pausedSeen = QXAudioEngine::getInstance()->isPaused(); }),
      scene);
  dispatch(QXDirector::EVENT_ENTER_BACKGROUND);
  // The stay began at kMorning, the time set in SetUp, so the listener must see 30 s.
  setNow(kMorning + 30);
  dispatch(QXDirector::EVENT_ENTER_FOREGROUND);
  EXPECT_TRUE(pausedSeen);
  EXPECT_NEAR(seen, 30.0, 1e-3);
}

TEST_F(QXDirectorEventsTest, EndTakesItsListenersAndTheAudioEngineAlong) {
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // Counts the listeners present after init and playBGM. Registering another one in either of them
  // changes this number.
  EXPECT_EQ(dispatcher->getListenerCount(), 3u);
  // TearDown calls end once more, so end must tolerate a second call with nothing left to remove.
  QXDirector::end();
  EXPECT_EQ(dispatcher->getListenerCount(), 0u);
  // A fresh audio engine knows nothing of the music the old one played.
  EXPECT_EQ(QXAudioEngine::getInstance()->getBGMPath(), "");
  // With no listener left, the event must not pause the new audio engine.
  dispatch(QXDirector::EVENT_ENTER_BACKGROUND);
  EXPECT_FALSE(QXAudioEngine::getInstance()->isPaused());
}

// ---- touch lock and delayed calls -----------------------------------------------------------

// A window of 360 × 640 pixels showing a 720 × 1280 design, and a scene whose node counts the
// touches that reach it.
class QXDirectorTouchTest : public QXDirectorTest {
 protected:
  // The view is set before init, and the scene runs before the first touch is sent. The last
  // frame, of zero length, lets the director take the scene.
  void SetUp() override {
    QXDirectorTest::SetUp();
    auto* director = engine::Director::getInstance();
    view_ = engine::GLView::create("touch", engine::Size{360.f, 640.f});
    view_->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view_);
    QXDirector::init();
    scene_ = engine::Scene::create();
    node_ = engine::Node::create();
    scene_->addChild(node_);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++began_;
      // Claims the touch; without a claim, onTouchEnded would not be called for it.
      return true;
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++ended_; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node_);
    director->runWithScene(scene_);
    director->stepFrame(0.f);
  }
  void TearDown() override {
    // Drops the fixture's reference before the base class destroys the director.
    view_ = nullptr;
    QXDirectorTest::TearDown();
  }
  void tap() {
    // The middle of the 360 × 640 window. Begin and end share one point, so each tap that gets
    // through adds one to began_ and one to ended_.
    view_->touchBegin(180.f, 320.f);
    view_->touchEnd(180.f, 320.f);
  }
  static void step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(kFrame);
  }

  engine::RefPtr<engine::GLView> view_;
  engine::Scene* scene_ = nullptr;
  engine::Node* node_ = nullptr;
  int began_ = 0;
  int ended_ = 0;
};

TEST_F(QXDirectorTouchTest, TheLockSwallowsEveryTouchUntilLifted) {
  tap();
  EXPECT_EQ(began_, 1);
  QXDirector::getInstance()->setScreenTouchLocked(true);
  tap();
  EXPECT_EQ(began_, 1);
  QXDirector::getInstance()->setScreenTouchLocked(false);
  tap();
  EXPECT_EQ(began_, 2);
  // Two ends for three taps: the locked tap delivered neither its begin nor its end.
  EXPECT_EQ(ended_, 2);
}

TEST_F(QXDirectorTouchTest, LockingMidTouchLetsThatTouchFinish) {
  // The lock is judged when a touch begins: one already claimed by the scene still ends there.
  view_->touchBegin(180.f, 320.f);
  QXDirector::getInstance()->setScreenTouchLocked(true);
  view_->touchEnd(180.f, 320.f);
  EXPECT_EQ(ended_, 1);
}

TEST_F(QXDirectorTouchTest, DelayedCallWithLockBlocksTouchesUntilItRuns) {
  int calls = 0;
  QXDirector::postDelayed(
      node_, [&] { ++calls; }, 0.5f, true);
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
  // 29 frames of 1/60 s make about 0.483 s, just short of the 0.5 s delay. The tap that follows is
  // therefore swallowed, and the 30th frame both runs the call and lifts the lock.
  step(29);
  tap();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(began_, 0);
  step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  tap();
  EXPECT_EQ(began_, 1);
}

TEST_F(QXDirectorTouchTest, DelayedCallWithoutLockLeavesAnExistingLockAlone) {
  // This lock was set by other code, so a call posted without a lock must not lift it when it runs
  // after 0.1 s, or 6 frames.
  QXDirector::getInstance()->setScreenTouchLocked(true);
  int calls = 0;
  QXDirector::postDelayed(
      node_, [&] { ++calls; }, 0.1f, false);
  step(6);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
}

TEST_F(QXDirectorTouchTest, ARemovedNodeNeverCallsAndKeepsTheLock) {
  int calls = 0;
  QXDirector::postDelayed(
      node_, [&] { ++calls; }, 0.1f, true);
  // The delayed call is tied to the node and goes with it, and so does the unlocking that would
  // have followed. 30 frames are 0.5 s, well past the 0.1 s delay. Code that posts with a lock on
  // a node that may leave has to lift the lock itself.
  node_->removeFromParent();
  step(30);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
}

// ---- screen shape -----------------------------------------------------------------------

struct Shape {
  float width, height;
  // Both may be false, for shapes between the two kinds.
  bool phone, pad;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class QXDirectorShapeTest : public QXDirectorTest, public testing::WithParamInterface<Shape> {};

TEST_P(QXDirectorShapeTest, TellsPhonesFromTabletsByTheFrame) {
  const Shape shape = GetParam();
  // The 960 × 1280 design set below has a ratio of 1.33, so a judgement by design size would call
  // every one of these shapes a tablet.
  auto* view = engine::GLView::create("shape", engine::Size{shape.width, shape.height});
  // The design resolution does not enter the judgement.
  view->setDesignResolutionSize(960.f, 1280.f, engine::ResolutionPolicy::EXACT_FIT);
  engine::Director::getInstance()->setOpenGLView(view);
  EXPECT_EQ(QXDirector::isPhoneResolution(), shape.phone);
  EXPECT_EQ(QXDirector::isPadResolution(), shape.pad);
  // Longer over shorter side, so turning the device does not change the ratio.
  const float longer = std::max(shape.width, shape.height);
  const float shorter = std::min(shape.width, shape.height);
  EXPECT_FLOAT_EQ(QXDirector::getScreenRatio(), longer / shorter);
}

// 1920/1080 is 1.78 and 2340/1080 is 2.17, both phones; 2048/1536 and 1600/1200 are 1.33, tablets;
// 1400/900 is 1.56 and counts as neither. Two shapes appear in both orientations.
INSTANTIATE_TEST_SUITE_P(
    Frames, QXDirectorShapeTest,
    testing::Values(Shape{1080.f, 1920.f, true, false}, Shape{1536.f, 2048.f, false, true},
                    Shape{1920.f, 1080.f, true, false}, Shape{2048.f, 1536.f, false, true},
                    Shape{1080.f, 2340.f, true, false}, Shape{1200.f, 1600.f, false, true},
                    Shape{900.f, 1400.f, false, false}));

// SetUp starts from a new director and sets no view on it. The ratio is then 0 instead of a
// division by an absent size, and 0 fits no kind of device.
TEST_F(QXDirectorTest, NoViewHasNoShape) {
  EXPECT_EQ(QXDirector::getScreenRatio(), 0.f);
  EXPECT_FALSE(QXDirector::isPhoneResolution());
  EXPECT_FALSE(QXDirector::isPadResolution());
  EXPECT_FALSE(QXDirector::isIPad());
}

}  // namespace
}  // namespace quillox::test

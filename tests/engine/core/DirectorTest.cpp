/*
 * Drives the director frame by frame and checks scene switching, transitions, the overlay, the
 * main-thread queue, timing and teardown. Recording scenes and nodes write their lifecycle hooks
 * and draws into a log, and the tests compare that log with the exact expected order. A requested
 * scene change takes effect in the next frame, so tests step a frame between asking and checking,
 * and clear the log to isolate the part they look at. Draw entries appear only while a renderer is
 * set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/Renderer.h"
#include "tests/engine/core/CoreFixture.h"

namespace engine {
namespace {

using test::DirectorTest;
using test::kFrame;
using test::Log;
using test::RecordingNode;
using test::RecordingScene;

// The least transition: shows both scenes for its duration, then finishes.
class TimedTransition : public TransitionScene {
 public:
  static TimedTransition* create(float duration, Scene* incoming, bool inOnTop = true) {
    auto* transition = new TimedTransition();
    // init() can refuse the incoming scene. The object is not in a pool yet at that point, so it
    // has to be released by hand.
    if (!transition->init(duration, incoming)) {
      transition->release();
      return nullptr;
    }
    // Picks the draw order of the two scenes; set before the transition is run.
    transition->inSceneOnTop_ = inOnTop;
    transition->autorelease();
    return transition;
  }
  void onEnter() override {
    TransitionScene::onEnter();
    // Scheduled on the transition itself, so its time is counted by the director's frames and
    // finish() hands over once the duration has passed.
    scheduleOnce([this](float) { finish(); }, duration_, "finish");
  }
};

class DirectorFrameTest : public DirectorTest {
 protected:
  // Scenes hold a pointer to this and still log while TearDown destroys the director, so it must
  // be a member and not a local of the test.
  Log log_;

  // Replaces the fixture's scene, steps the frame that performs the switch and drops the entries
  // this caused. The director owns the result, so the pointer is good only until the next switch
  // unless the caller retains it.
  RecordingScene* showRecordingScene(const std::string& name) {
    RecordingScene* scene = RecordingScene::create(name, &log_);
    director_->replaceScene(scene);
    frames(1);
    log_.clear();
    return scene;
  }
};

TEST_F(DirectorFrameTest, ReplacementSwitchesInTheNextFrameInLifecycleOrder) {
  RecordingScene* old = showRecordingScene("old");
  old->addChild(RecordingNode::create("kid", &log_));
  int oldTicks = 0;
  old->schedule([&](float) { ++oldTicks; }, "tick");
  // Discards whatever adding the child to the running scene logged.
  log_.clear();

  RecordingScene* next = RecordingScene::create("new", &log_);
  director_->replaceScene(next);
  EXPECT_EQ(director_->getRunningScene(), old) << "nothing changes before the frame";
  EXPECT_TRUE(log_.empty());
  frames(1);
  EXPECT_EQ(director_->getRunningScene(), next);
  // A phase passes through the whole tree, parent before child, before the next begins, and the
  // new scene enters only after the old one is cleaned up.
  EXPECT_EQ(log_, (Log{"old:exitStart", "kid:exitStart", "old:exit", "kid:exit", "old:cleanup",
                       "kid:cleanup", "new:enter", "new:enterDone"}));
  // The old scene's timers ran once more in the frame that switched, before the switch.
  EXPECT_EQ(oldTicks, 1);
  // The new scene has taken the size of the design resolution.
  EXPECT_EQ(next->getContentSize(), (Size{720.f, 1280.f}));
}

TEST_F(DirectorFrameTest, TheLaterOfTwoReplacementsWins) {
  showRecordingScene("old");
  director_->replaceScene(RecordingScene::create("skipped", &log_));
  // With a scene already running this acts as a replacement too. The skipped scene logs nothing,
  // so it was never entered.
  director_->runWithScene(RecordingScene::create("kept", &log_));
  frames(1);
  EXPECT_EQ(log_,
            (Log{"old:exitStart", "old:exit", "old:cleanup", "kept:enter", "kept:enterDone"}));
}

// A transition replaced at frame k runs both scenes for its duration; the incoming one takes
// over d seconds later and only then is the outgoing one exited and cleaned up.
TEST_F(DirectorFrameTest, TransitionShowsBothScenesThenHandsOverAfterItsDuration) {
  // Held: the outgoing scene goes away with the transition.
  RefPtr<RecordingScene> old(showRecordingScene("old"));
  RecordingScene* incoming = RecordingScene::create("in", &log_);
  auto* transition = TimedTransition::create(0.5f, incoming);
  ASSERT_NE(transition, nullptr);
  // The outgoing scene is already known here: the transition takes the running scene when it is
  // created, not when it is shown.
  EXPECT_EQ(transition->getOutScene(), old.get());
  EXPECT_EQ(transition->getInScene(), incoming);
  director_->replaceScene(transition);
  frames(1);
  EXPECT_EQ(director_->getRunningScene(), transition);
  // Both scenes are only half way through: the old one has been told it is leaving but has not
  // exited, and the new one has entered without being told that the transition is over.
  EXPECT_EQ(log_, (Log{"old:exitStart", "in:enter"}));
  EXPECT_TRUE(old->isRunning());
  EXPECT_TRUE(incoming->isRunning());

  log_.clear();
  Renderer renderer;
  director_->setRenderer(&renderer);
  frames(1);
  // The renderer is a local, so the director must drop its pointer before the test returns.
  director_->setRenderer(nullptr);
  EXPECT_EQ(log_, (Log{"old:draw", "in:draw"})) << "the incoming scene is on top";

  frames(28);  // 29 frames after the switch: 0.4833 s
  EXPECT_EQ(director_->getRunningScene(), transition);
  log_.clear();
  // The frame that switched does not count towards the duration: 1 + 28 + 1 frames after it make
  // 30/60 s.
  frames(1);  // 0.5 s
  EXPECT_EQ(director_->getRunningScene(), incoming);
  // The incoming scene is not entered a second time; it only receives the notice held back during
  // the transition, ahead of the old scene's cleanup.
  EXPECT_EQ(log_, (Log{"old:exit", "in:enterDone", "old:cleanup"}));
  EXPECT_FALSE(old->isRunning());
  EXPECT_TRUE(incoming->isRunning());
  EXPECT_TRUE(incoming->isVisible());
  old = nullptr;
}

TEST_F(DirectorFrameTest, TransitionMayDrawTheOutgoingSceneOnTop) {
  showRecordingScene("old");
  // With false the incoming scene is drawn first and the outgoing one covers it.
  director_->replaceScene(TimedTransition::create(1.f, RecordingScene::create("in", &log_), false));
  frames(1);
  log_.clear();
  Renderer renderer;
  director_->setRenderer(&renderer);
  frames(1);
  director_->setRenderer(nullptr);
  EXPECT_EQ(log_, (Log{"in:draw", "old:draw"}));
}

TEST_F(DirectorFrameTest, TransitionRefusesTheSceneItWouldLeave) {
  // scene_ is the running scene, so it would be both the outgoing and the incoming one. No
  // transition is made, and the same goes for a null scene.
  EXPECT_EQ(TransitionScene::create(1.f, scene_), nullptr);
  EXPECT_EQ(TransitionScene::create(1.f, nullptr), nullptr);
}

// Tearing the director down mid-transition stops both scenes it showed.
TEST_F(DirectorFrameTest, DestroyingTheDirectorDuringATransitionExitsBothScenes) {
  showRecordingScene("old");
  director_->replaceScene(TimedTransition::create(1.f, RecordingScene::create("in", &log_)));
  // One frame to switch to the transition and one inside it, far from the end of its 1 s.
  frames(2);
  log_.clear();
  Director::destroyInstance();
  // The hand-over is completed first, as at a normal end, and then the incoming scene is shut down
  // like any running scene. Each hook thus runs once per scene.
  EXPECT_EQ(log_, (Log{"old:exit", "in:enterDone", "old:cleanup", "in:exitStart", "in:exit",
                       "in:cleanup"}));
  // The old instance is gone, so the fixture's pointer is set to a new one.
  director_ = Director::getInstance();
}

// An overlay that logs its updates with the time it was given.
class UpdatingOverlay : public RecordingNode {
 public:
  // Needed because the inherited create() would build a plain RecordingNode without the update()
  // below.
  static UpdatingOverlay* create(Log* log) {
    auto* node = new UpdatingOverlay(log);
    node->init();
    node->autorelease();
    return node;
  }
  // Nothing here schedules this; the test relies on the director calling it for its overlay.
  void update(float dt) override { elapsed += dt; }
  float elapsed = 0.f;

 private:
  explicit UpdatingOverlay(Log* log) : RecordingNode("overlay", log) {}
};

TEST_F(DirectorFrameTest, OverlayIsDrawnAboveTheSceneAndRunsOnWhileTheGameIsStopped) {
  RecordingScene* scene = showRecordingScene("scene");
  int ticks = 0;
  scene->schedule([&](float) { ++ticks; }, "tick");
  auto* overlay = UpdatingOverlay::create(&log_);
  director_->setOverlay(overlay);
  // Unlike a scene change, setting the overlay takes effect at once, without a frame.
  EXPECT_EQ(log_, (Log{"overlay:enter", "overlay:enterDone"}));
  EXPECT_TRUE(overlay->isRunning());

  log_.clear();
  Renderer renderer;
  director_->setRenderer(&renderer);
  frames(1);
  EXPECT_EQ(log_, (Log{"scene:draw", "overlay:draw"})) << "the overlay is drawn last";
  EXPECT_EQ(ticks, 1);

  // Stopped: the scene is drawn as it stands, its timers and the frame count do not move,
  // the overlay keeps its own time and the main-thread queue still runs.
  director_->stopAnimation();
  // Taken after stopping, so every later change would have to come from the overlay frames.
  const auto framesBefore = director_->getTotalFrames();
  bool posted = false;
  director_->performInMainThread([&] { posted = true; });
  log_.clear();
  for (int i = 0; i < 30; ++i) director_->stepOverlayFrame(kFrame);
  director_->setRenderer(nullptr);
  EXPECT_TRUE(posted);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(director_->getTotalFrames(), framesBefore);
  // One normal frame and 30 overlay frames have passed, and the overlay's time advanced in both
  // kinds.
  EXPECT_NEAR(overlay->elapsed, 31 * kFrame, 1e-5);
  // Two draws, scene and overlay, for each of the 30 frames.
  EXPECT_EQ(log_.size(), 60u);
  EXPECT_EQ(log_.back(), "overlay:draw");

  log_.clear();
  // Removing the overlay gives up the director's reference, and isRunning() is read afterwards.
  RefPtr<UpdatingOverlay> held(overlay);
  director_->setOverlay(nullptr);
  EXPECT_EQ(log_, (Log{"overlay:exitStart", "overlay:exit", "overlay:cleanup"}));
  EXPECT_FALSE(held->isRunning());
  director_->startAnimation();
}

TEST_F(DirectorFrameTest, TeardownRetiresTheOverlay) {
  director_->setOverlay(UpdatingOverlay::create(&log_));
  log_.clear();
  Director::destroyInstance();
  director_ = Director::getInstance();
  EXPECT_EQ(log_, (Log{"overlay:exitStart", "overlay:exit", "overlay:cleanup"}));
  // The new director does not inherit the overlay of the destroyed one.
  EXPECT_EQ(director_->getOverlay(), nullptr);
}

TEST_F(DirectorTest, SizesComeFromTheViewsDesignResolution) {
  RefPtr<GLView> tall = GLView::create("tall", Size{1080.f, 2340.f});
  tall->setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_WIDTH);
  director_->setOpenGLView(tall);
  // Fixing the width scales by 1080 / 720 = 1.5, so the visible height becomes 2340 / 1.5 = 1560
  // instead of the 1280 asked for.
  EXPECT_EQ(director_->getWinSize(), (Size{720.f, 1560.f}));
  EXPECT_EQ(director_->getVisibleSize(), (Size{720.f, 1560.f}));
  EXPECT_EQ(director_->getVisibleOrigin(), Vec2::ZERO);
  EXPECT_EQ(director_->getWinSizeInPixels(), (Size{1080.f, 2340.f}));
  // Scenes take the size in force when they are created.
  EXPECT_EQ(Scene::create()->getContentSize(), (Size{720.f, 1560.f}));
}

TEST_F(DirectorTest, MainThreadQueueRunsFirstInTheFrameAndLaterPostsWait) {
  Log log;
  scene_->schedule([&](float) { log.push_back("timer"); }, "t");
  // Posts from another thread; the function itself must run later, inside a frame.
  std::thread worker([this, &log] {
    director_->performInMainThread([this, &log] {
      log.push_back("posted");
      director_->performInMainThread([&log] { log.push_back("posted-later"); });
    });
  });
  // Joined before anything is read or stepped, so the post is certain to be queued and log is not
  // touched by two threads.
  worker.join();
  EXPECT_TRUE(log.empty()) << "nothing runs off the frame";
  frames(1);
  // The inner function was posted while the queue was being run and waits a frame. Running it at
  // once would let a function that keeps posting itself hold up the frame forever.
  EXPECT_EQ(log, (Log{"posted", "timer"}));
  frames(1);
  EXPECT_EQ(log, (Log{"posted", "timer", "posted-later", "timer"}));
}

TEST_F(DirectorTest, FrameDrainsTheAutoreleasePoolAndCountsFrames) {
  const long before = liveRefCount();
  const auto framesBefore = director_->getTotalFrames();
  Node::create();
  // Belongs to the pool and to kept, so it survives the drain that frees the node above.
  RefPtr<Node> kept(Node::create());
  EXPECT_EQ(liveRefCount(), before + 2);
  director_->stepFrame(0.02f);
  EXPECT_EQ(liveRefCount(), before + 1);
  EXPECT_EQ(director_->getTotalFrames(), framesBefore + 1);
  EXPECT_FLOAT_EQ(director_->getDeltaTime(), 0.02f);
  // A negative step is turned into 0 before it is reported.
  director_->stepFrame(-1.f);
  EXPECT_EQ(director_->getDeltaTime(), 0.f) << "time never runs backwards";
}

TEST_F(DirectorTest, MainLoopStepsWhenTheIntervalHasPassedOnItsClock) {
  auto clock = std::make_shared<ManualClock>();
  // The clock moves only when the test advances it, so the outcome does not depend on the
  // machine's speed.
  clock->set(100.0);
  director_->setClock(clock);
  std::vector<float> dts;
  scene_->schedule([&](float dt) { dts.push_back(dt); }, "t");

  // Half a frame interval: mainLoop() returns true to keep going but steps nothing. The time is
  // not lost, as the next half completes a step of 1/60 s.
  clock->advance(1.0 / 120.0);
  EXPECT_TRUE(director_->mainLoop());
  EXPECT_TRUE(dts.empty());
  clock->advance(1.0 / 120.0);
  EXPECT_TRUE(director_->mainLoop());
  ASSERT_EQ(dts.size(), 1u);
  EXPECT_NEAR(dts.back(), kFrame, 1e-6f);

  // A stall is clamped, so the game does not jump ahead.
  clock->advance(3.0);
  director_->mainLoop();
  EXPECT_FLOAT_EQ(dts.back(), static_cast<float>(Director::MAX_FRAME_DELTA));

  // Stopped: no frames, and the time away is not handed to the first frame after.
  director_->stopAnimation();
  // These 10 s must vanish: the first step after the restart has to measure 1/60 s, not the
  // clamped maximum.
  clock->advance(10.0);
  director_->mainLoop();
  EXPECT_EQ(dts.size(), 2u);
  director_->startAnimation();
  clock->advance(1.0 / 60.0);
  director_->mainLoop();
  ASSERT_EQ(dts.size(), 3u);
  EXPECT_NEAR(dts.back(), kFrame, 1e-6f);

  director_->setAnimationInterval(1.0 / 30.0);
  // At the longer interval 1/60 s is only half a frame; the second advance completes it.
  clock->advance(1.0 / 60.0);
  director_->mainLoop();
  EXPECT_EQ(dts.size(), 3u);
  clock->advance(1.0 / 60.0);
  director_->mainLoop();
  EXPECT_EQ(dts.size(), 4u);

  director_->end();
  EXPECT_TRUE(director_->isEndRequested());
  // end() is a request: the loop reports it by returning false, and by then the view is marked to
  // close.
  EXPECT_FALSE(director_->mainLoop());
  EXPECT_TRUE(view_->windowShouldClose());
}

TEST_F(DirectorTest, DestroyedDirectorComesBackFresh) {
  Scheduler* old = director_->getScheduler();
  RefPtr<Node> survivor(Node::create());
  int ticks = 0;
  survivor->schedule([&](float) { ++ticks; }, "t");
  scene_->addChild(survivor);
  Director::destroyInstance();
  // The node outlived the director: it keeps its old services until it goes.
  EXPECT_EQ(survivor->getScheduler(), old);
  EXPECT_FALSE(survivor->isRunning());
  director_ = Director::getInstance();
  // Comparing addresses means something only because the node keeps the old scheduler alive, so
  // the new one cannot be placed where it was.
  EXPECT_NE(director_->getScheduler(), survivor->getScheduler());
  EXPECT_EQ(director_->getRunningScene(), nullptr);
  director_->stepFrame(kFrame);
  // The timer belongs to the old scheduler, which the new director does not advance.
  EXPECT_EQ(ticks, 0);
  survivor = nullptr;
}

// The smallest concrete application; its callbacks are not exercised here.
class TestApplication : public Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST(Application, IsTheLiveDelegateAndStoresContextAttributes) {
  // Holds only if no other application object is alive in the test process.
  EXPECT_EQ(Application::getInstance(), nullptr);
  {
    // Constructing the object registers it as the instance, and leaving the scope clears that
    // again.
    TestApplication app;
    EXPECT_EQ(Application::getInstance(), &app);
    GLContextAttrs attrs;
    attrs.stencilBits = 0;
    attrs.multisamplingCount = 4;
    Application::setGLContextAttrs(attrs);
    EXPECT_EQ(Application::getGLContextAttrs().stencilBits, 0);
    EXPECT_EQ(Application::getGLContextAttrs().multisamplingCount, 4);
    // Ties this test to a Linux build.
    EXPECT_EQ(app.getTargetPlatform(), Application::Platform::LINUX);
  }
  EXPECT_EQ(Application::getInstance(), nullptr);
  // The attributes are static and outlive app, so the defaults are put back for other tests.
  Application::setGLContextAttrs(GLContextAttrs{});
}

}  // namespace
}  // namespace engine

/*
 * Runs a scene derived from BaseScene and checks what reaches it: the Back key, the application's
 * background and foreground events, and taps while touches are locked. Input goes in through the
 * view or the event dispatcher, and the tests read the outcome from the scene's log and from a
 * count of touches on a target node. The save-problem tests build on the same fixture and follow
 * one banner as scenes are replaced. The Back key lock and the notice are static state, so the
 * fixtures reset them before the base class tears the world down.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "app/BaseScene.h"
#include "app/SaveProblemNotice.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/base/QXDirector.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

// Logs what the base hands on, and handles the Back key the way game scenes do.
class LoggingScene : public BaseScene {
 public:
  // The new scene belongs to the autorelease pool, so a caller hands it to the director before the
  // pool is next cleared.
  static LoggingScene* create() {
    auto* scene = new LoggingScene();
    scene->init();
    scene->autorelease();
    return scene;
  }
  bool onApplicationEnterBackground() override {
    log.push_back("background");
    return true;
  }
  bool onApplicationEnterForeground() override {
    log.push_back("foreground");
    return true;
  }
  // The base class is asked first. If it answers false the key counts as not taken and nothing is
  // logged.
  bool onBackKeyReleased() override {
    if (!BaseScene::onBackKeyReleased()) return false;
    log.push_back("back");
    return true;
  }
  std::vector<std::string> log;
};

class BaseSceneTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    makePhoneView();
    scene_ = LoggingScene::create();
    target_ = engine::Node::create();
    target_->setContentSize(engine::Size{720.f, 1280.f});
    scene_->addChild(target_);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // There is no bounds check here, so touches_ counts each touch that gets as far as the target,
    // wherever it lands.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++touches_;
      return true;
    };
    // Scene-graph priority ranks the listener by where target_ is drawn, so a node in front of it
    // can take a touch first.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, target_);
    engine::Director::getInstance()->runWithScene(scene_);
    step();
  }
  void TearDown() override {
    // The lock is static and would otherwise still hold in the next test.
    SceneManager::setBackKeyLocked(false);
    AppTest::TearDown();
  }
  void back(bool pressed) { view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, pressed); }

  LoggingScene* scene_ = nullptr;
  engine::Node* target_ = nullptr;
  int touches_ = 0;
};

TEST_F(BaseSceneTest, TheBackKeyCountsWhenReleased) {
  back(true);
  EXPECT_TRUE(scene_->log.empty());
  back(false);
  EXPECT_EQ(scene_->log, std::vector<std::string>{"back"});
  // Other keys are not the Back key.
  view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACKSPACE, false);
  view_->handleKey(engine::EventKeyboard::KeyCode::KEY_RETURN, false);
  EXPECT_EQ(scene_->log.size(), 1u);
}

TEST_F(BaseSceneTest, ALockedBackKeyIsIgnoredUntilUnlocked) {
  SceneManager::setBackKeyLocked(true);
  back(false);
  // The release is dropped, not kept for later: after unlocking, one more release leaves exactly
  // one entry.
  EXPECT_TRUE(scene_->log.empty());
  SceneManager::setBackKeyLocked(false);
  back(false);
  EXPECT_EQ(scene_->log, std::vector<std::string>{"back"});
}

TEST_F(BaseSceneTest, BackgroundAndForegroundReachTheScene) {
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // Both events are delivered during the dispatch call itself, so the log can be read without a
  // step.
  dispatcher->dispatchCustomEvent(QXDirector::EVENT_ENTER_BACKGROUND);
  dispatcher->dispatchCustomEvent(QXDirector::EVENT_ENTER_FOREGROUND);
  EXPECT_EQ(scene_->log, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(BaseSceneTest, ALockedSceneIgnoresTaps) {
  tapDesign({360.f, 640.f});
  EXPECT_EQ(touches_, 1);
  scene_->setSceneTouchLocked(true);
  EXPECT_TRUE(scene_->isSceneTouchLocked());
  tapDesign({360.f, 640.f});
  // A second spot near the corner shows that the lock covers more than the centre; the count stays
  // at 1 for both taps.
  tapDesign({5.f, 5.f});
  EXPECT_EQ(touches_, 1);
  scene_->setSceneTouchLocked(false);
  tapDesign({360.f, 640.f});
  EXPECT_EQ(touches_, 2);
}

TEST_F(BaseSceneTest, TheSceneLockAndTheGlobalLockAreIndependent) {
  QXDirector::init();
  // Either lock is enough to stop a tap. The global one leaves the scene's own flag false, and
  // once it is lifted the scene lock blocks the same tap alone.
  QXDirector::getInstance()->setScreenTouchLocked(true);
  tapDesign({360.f, 640.f});
  EXPECT_EQ(touches_, 0);
  EXPECT_FALSE(scene_->isSceneTouchLocked());
  QXDirector::getInstance()->setScreenTouchLocked(false);
  scene_->setSceneTouchLocked(true);
  tapDesign({360.f, 640.f});
  EXPECT_EQ(touches_, 0);
}

TEST_F(BaseSceneTest, CleanupDetachesTheSceneButNotItsChildren) {
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // The count is compared with this starting value, so listeners registered elsewhere do not
  // matter to the result.
  const std::size_t before = dispatcher->getListenerCount();
  removeListeners(scene_);
  // The scene's own three (the two application events and the key) are gone; the lock node's
  // and the target's stay until their own cleanup.
  EXPECT_EQ(dispatcher->getListenerCount(), before - 3);
  back(false);
  EXPECT_TRUE(scene_->log.empty());
  // The target's listener is still registered, so the tap arrives although the scene no longer
  // hears the Back key.
  tapDesign({360.f, 640.f});
  EXPECT_EQ(touches_, 1);
}

// A store that cannot save: the player is told once on stderr, and the banner follows the
// player from scene to scene until it has been on screen for its time in all.
class SaveProblemNoticeTest : public BaseSceneTest {
 protected:
  // The notice and the handler are cleared before the base class destroys the store, so nothing
  // reported during teardown reaches the next test.
  void TearDown() override {
    SaveProblemNotice::reset();
    engine::KeyValueStore::setProblemHandler(nullptr);
    BaseSceneTest::TearDown();
  }
  static engine::Node* banner(engine::Scene* scene) {
    return scene->getChildByName("SaveProblemNotice");
  }
};

TEST_F(SaveProblemNoticeTest, AStoreThatCannotSaveIsReportedOnceAndShownUntilSeen) {
  SaveProblemNotice::install();
  const std::string fifo = (dir_ / "fifo.sqlite").string();
  // A named pipe sits where the database file should be, which gives the store a path that exists
  // but cannot hold a database.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  { engine::KeyValueStore first(fifo); }
  { engine::KeyValueStore second(fifo); }
  const std::string said = testing::internal::GetCapturedStderr();
  // Equal first and last positions mean the text occurs at most once. They are also equal when it
  // is missing, so the next check is needed to prove it was printed.
  EXPECT_EQ(said.find("progress cannot be saved"), said.rfind("progress cannot be saved"));
  EXPECT_NE(said.find("progress cannot be saved"), std::string::npos) << said;
  ASSERT_NE(banner(scene_), nullptr);
  EXPECT_EQ(banner(scene_)->getDumpText(), "progress cannot be saved");

  // Half the time on this scene, the rest on the next one, then never again.
  step(static_cast<int>(SaveProblemNotice::SHOWN_SECONDS / 2 / kFrame));
  auto* next = LoggingScene::create();
  engine::Director::getInstance()->replaceScene(next);
  // The steps let the director swap the scenes and the notice attach its banner to the new one.
  step(2);
  ASSERT_NE(banner(next), nullptr);
  // This scene has shown the banner for only about half of SHOWN_SECONDS. It is gone because the
  // time on the first scene counted too; a clock restarted per scene would still show it. The
  // extra 2 frames make up for the cast rounding down.
  step(static_cast<int>(SaveProblemNotice::SHOWN_SECONDS / 2 / kFrame) + 2);
  EXPECT_EQ(banner(next), nullptr);
  auto* third = LoggingScene::create();
  engine::Director::getInstance()->replaceScene(third);
  step(2);
  EXPECT_EQ(banner(third), nullptr);
  // The notice is used up, not just absent from this scene.
  EXPECT_FALSE(SaveProblemNotice::isPending());
}

TEST_F(SaveProblemNoticeTest, AWorkingStoreShowsNothing) {
  SaveProblemNotice::install();
  {
    engine::KeyValueStore store((dir_ / "fine.sqlite").string());
    store.setIntegerForKey("k", 1);
    EXPECT_TRUE(store.flush());
  }
  // A frame passes first, so a banner waiting to be attached would have appeared by the check.
  step();
  EXPECT_EQ(banner(scene_), nullptr);
}

}  // namespace
}  // namespace tessaroam::test

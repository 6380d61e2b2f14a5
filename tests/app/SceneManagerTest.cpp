/*
 * Checks how SceneManager changes scenes: a request builds the new scene at once, the director
 * shows it with the next frame, and further requests are dropped for a tenth of a second. The
 * tests therefore step frames of 1/60 s between requests and compare the manager's scene with the
 * one the director runs. The two differ during a fade, when the director runs the transition
 * around the new scene.
 */
#include <gtest/gtest.h>

#include "app/BaseScene.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"
#include "engine/core/Director.h"
#include "engine/render/TransitionFade.h"
#include "map/MainScene.h"
#include "quillox/base/QXDirector.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

// A scene that counts how often it was made.
class CountedScene : public BaseScene {
 public:
  // The count goes up once per scene built, so a request dropped before its factory ran leaves it
  // unchanged.
  static CountedScene* create(int* made) {
    auto* scene = new CountedScene();
    scene->init();
    scene->autorelease();
    ++*made;
    return scene;
  }
};

class SceneManagerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    makePhoneView();
    manager_ = SceneManager::getInstance();
  }
  engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
  // Waits out the guard of the previous replace.
  static void settle() { step(7); }

  SceneManager* manager_ = nullptr;
};

TEST_F(SceneManagerTest, OnlyTheFirstOfTwoRequestsInOneFrameTakesEffect) {
  int splashes = 0, mains = 0;
  manager_->replace(SceneType::SPLASH, [&] { return CountedScene::create(&splashes); });
  manager_->replace(SceneType::MAIN, [&] { return CountedScene::create(&mains); });
  EXPECT_EQ(splashes, 1);
  EXPECT_EQ(mains, 0);  // dropped before anything was built
  EXPECT_EQ(SceneManager::getSceneType(), SceneType::SPLASH);
  step();
  EXPECT_EQ(running(), SceneManager::getScene());
}

TEST_F(SceneManagerTest, TheGuardLiftsATenthOfASecondAfterAReplace) {
  int made = 0;
  auto factory = [&] { return CountedScene::create(&made); };
  manager_->replace(SceneType::SPLASH, factory);
  step(5);  // 0.083 s
  manager_->replace(SceneType::MAIN, factory);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(SceneManager::isReplacing());
  step(1);  // 0.1 s
  EXPECT_FALSE(SceneManager::isReplacing());
  manager_->replace(SceneType::MAIN, factory);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(SceneManager::getSceneType(), SceneType::MAIN);
  // The dropped request left no trace: the previous type is still that of the scene that was
  // really shown.
  EXPECT_EQ(SceneManager::getPreviousSceneType(), SceneType::SPLASH);
}

TEST_F(SceneManagerTest, TheMainSceneAfterTheSplashComesWithoutAFade) {
  manager_->replace(SceneType::SPLASH);
  step();
  EXPECT_NE(dynamic_cast<SplashScene*>(running()), nullptr);
  settle();
  manager_->replace(SceneType::MAIN);
  step();
  EXPECT_NE(dynamic_cast<MainScene*>(running()), nullptr);
  EXPECT_EQ(running(), SceneManager::getScene());
}

TEST_F(SceneManagerTest, LaterReturnsToTheMainSceneFadeThroughBlack) {
  manager_->replace(SceneType::MAIN);  // not after a splash: already a fade
  step();
  auto* first = dynamic_cast<engine::TransitionFade*>(running());
  ASSERT_NE(first, nullptr);
  settle();  // (0.3 s have not passed: the fade is still on)
  // With the frames above this makes 20, or 0.33 s, so the 0.3 s fade is over and the scene itself
  // runs.
  step(12);
  engine::Scene* firstMain = SceneManager::getScene();
  EXPECT_EQ(running(), firstMain);

  manager_->replace(SceneType::MAIN);
  step();
  auto* fade = dynamic_cast<engine::TransitionFade*>(running());
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->getDuration(), SceneManager::FADE_SECONDS);
  EXPECT_EQ(fade->getInScene(), SceneManager::getScene());
  EXPECT_EQ(fade->getOutScene(), firstMain);
  step(18);  // 0.3 s
  EXPECT_EQ(running(), SceneManager::getScene());
}

TEST_F(SceneManagerTest, AChangeOfSceneLiftsTheGlobalTouchLock) {
  QXDirector::getInstance()->setScreenTouchLocked(true);
  manager_->replace(SceneType::SPLASH);
  // No frame is stepped first: the lock has to be gone as soon as replace() returns.
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
}

TEST_F(SceneManagerTest, MakesOnlyTheTwoScenes) {
  for (SceneType type : {SceneType::NONE, static_cast<SceneType>(1), static_cast<SceneType>(4)})
    EXPECT_EQ(SceneManager::createScene(type), nullptr) << static_cast<int>(type);
  EXPECT_NE(dynamic_cast<MainScene*>(SceneManager::createScene(SceneType::MAIN)), nullptr);
}

TEST_F(SceneManagerTest, AnOldSceneLeavesNoListenerBehind) {
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  const std::size_t before = dispatcher->getListenerCount();
  manager_->replace(SceneType::MAIN, [] { return MainScene::create(); });
  step();
  const std::size_t withOne = dispatcher->getListenerCount();
  EXPECT_GT(withOne, before);
  settle();
  // Lets the first fade end too, so that the second replace starts from the main scene and not
  // from a transition.
  step(12);
  manager_->replace(SceneType::MAIN, [] { return MainScene::create(); });
  step(20);  // through the fade: the first scene is cleaned up
  // The second scene has listeners of its own, so an equal count means those of the first were
  // removed; one left behind would make it higher.
  EXPECT_EQ(dispatcher->getListenerCount(), withOne);
}

}  // namespace
}  // namespace tessaroam::test

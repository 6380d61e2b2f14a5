/*
 * Checks a loading bar that blocks touches from show until its removal but draws its dim and label
 * only after a UI delay. Drawing, blocking and removal are timed separately, so the tests wait to
 * either side of each delay and look at drawn(), at taps reaching the scene and at the bar's
 * parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Label.h"
#include "engine/ui/Layout.h"
#include "popup/CommonLoadingBar.h"
#include "tests/popup/PopupFixture.h"

namespace tessaroam::test {
namespace {

using Events = std::vector<std::string>;

// Holds its own reference to the bar, so that a test can ask about it after it has left the scene.
class CommonLoadingBarTest : public PopupTest {
 protected:
  // The delay and the listener are set before show, which the tests chain onto the returned
  // pointer.
  CommonLoadingBar* makeBar(float uiDelay) {
    bar_ = CommonLoadingBar::create();
    bar_->setUIDelay(uiDelay);
    bar_->setOnPopupEventListener(log_.listener());
    return bar_.get();
  }
  void TearDown() override {
    bar_ = nullptr;
    PopupTest::TearDown();
  }
  bool drawn() const {
    return bar_->getBackgroundView()->isVisible() && bar_->getContentView()->isVisible();
  }
  // Relies on the label being the first child of the content view; the cast is unchecked.
  engine::Label* label() const {
    return static_cast<engine::Label*>(bar_->getContentView()->getChildren().front());
  }

  engine::RefPtr<CommonLoadingBar> bar_;
  EventLog log_;
};

// Dismissed at 0.05 s, before the 0.1 s UI delay is over. The further 0.2 s pass that moment, so a
// late draw would show up.
TEST_F(CommonLoadingBarTest, AShortWaitDrawsNothingButBlocksTouchesUntilRemoved) {
  makeBar(0.1f)->show(1000);
  EXPECT_FALSE(drawn());
  tapDesign({360.f, 640.f});
  EXPECT_EQ(tapsBelow_, 0);
  wait(0.05f);
  bar_->dismissWithDelay(0.f);
  EXPECT_EQ(bar_->getParent(), nullptr);
  wait(0.2f);
  EXPECT_FALSE(drawn());
  tapDesign({360.f, 640.f});
  EXPECT_EQ(tapsBelow_, 1);
  EXPECT_EQ(log_.entries, (Events{"LOADING_BAR ENTER", "LOADING_BAR ENTER_ACTION",
                                  "LOADING_BAR ENTER_ACTION_FINISHED", "LOADING_BAR EXIT"}));
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

// Hidden at once but removed after 0.5 s: at 0.4 s it still stops a tap, at 0.6 s it is gone.
TEST_F(CommonLoadingBarTest, ADelayedDismissHidesAtOnceAndRemovesLater) {
  makeBar(0.f)->show(nullptr, 1000);
  EXPECT_TRUE(drawn());
  bar_->dismissWithDelay(0.5f);
  EXPECT_FALSE(drawn());
  wait(0.4f);
  EXPECT_EQ(bar_->getParent(), scene());
  tapDesign({360.f, 640.f});
  EXPECT_EQ(tapsBelow_, 0);
  wait(0.2f);
  EXPECT_EQ(bar_->getParent(), nullptr);
  tapDesign({360.f, 640.f});
  EXPECT_EQ(tapsBelow_, 1);
}

// The 0.2 s show delay runs out while the 0.5 s dismissal is pending, and must not draw the bar
// again.
TEST_F(CommonLoadingBarTest, ADismissBeforeTheShowDelayKeepsTheDimAway) {
  makeBar(0.2f)->show(1000);
  wait(0.05f);
  bar_->dismissWithDelay(0.5f);
  wait(0.3f);
  EXPECT_FALSE(drawn());
  wait(0.3f);
  EXPECT_EQ(bar_->getParent(), nullptr);
}

// Three overlapping dismissals must end in one removal and one call of the listener.
TEST_F(CommonLoadingBarTest, ASecondDismissRemovesNothingTwice) {
  makeBar(0.f)->show(1000);
  int dismissed = 0;
  bar_->setOnDismissListener([&](engine::Node*) { ++dismissed; });
  bar_->dismissWithDelay(0.2f);
  bar_->dismissWithDelay(0.f);
  bar_->dismissWithDelay(0.1f);
  wait(0.5f);
  EXPECT_EQ(dismissed, 1);
  EXPECT_FALSE(bar_->isShowing());
}

TEST_F(CommonLoadingBarTest, TheDotsCycleEveryStep) {
  makeBar(0.f)->show(1000);
  EXPECT_EQ(label()->getString(), "CONNECT");
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    wait(CommonLoadingBar::DOT_INTERVAL);
    seen.push_back(label()->getString());
  }
  // The first step sets no dot, then one to three follow before the cycle starts over.
  EXPECT_EQ(seen, (std::vector<std::string>{"CONNECT", "CONNECT.", "CONNECT..", "CONNECT...",
                                            "CONNECT"}));
  // A new message keeps the place in the cycle: after "CONNECT" with no dot comes "LOADING" with
  // one.
  bar_->setMessage("LOADING");
  wait(CommonLoadingBar::DOT_INTERVAL);
  EXPECT_EQ(label()->getString(), "LOADING.");
}

TEST_F(CommonLoadingBarTest, ALeavingSceneReleasesTheBar) {
  makeBar(0.f)->show(1000);
  // Waits out the scene manager's guard time, so that the replacement is accepted.
  wait(SceneManager::REPLACE_GUARD_SECONDS * 2);
  SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return PlainScene::create(); });
  step();
  EXPECT_FALSE(bar_->isShowing());
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
  // Its owner's late answer changes nothing.
  bar_->dismissWithDelay(0.f);
  EXPECT_EQ(bar_->getParent(), nullptr);
}

// Without a scene manager show returns null, and the bar made just before must not go on counting
// as a popup.
TEST_F(CommonLoadingBarTest, WithNowhereToShowItTheBarDoesNotStayRegistered) {
  SceneManager::destroyInstance();
  EXPECT_EQ(makeBar(0.f)->show(1000), nullptr);
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

}  // namespace
}  // namespace tessaroam::test

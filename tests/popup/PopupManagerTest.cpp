/*
 * Exercises the popup registry, the factories by kind, the listener list and the crossing of two
 * popups. Popups enter the registry when they are created and drop out when they leave the scene,
 * so many tests need no more than create() to fill it. The event tests compare whole logs, which
 * fixes both the order and the number of events. CrossingTest starts from one popup already shown
 * and one merely created, then steps frames through the exit of the first and the entrance of the
 * second. Listener counts taken before a crossing reveal whether its own listeners have gone again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/popup/PopupFixture.h"

namespace tessaroam::test {
namespace {

using Events = std::vector<std::string>;

// Gives the SETTING kind a popup with the standard slide, so that enter and exit actions take time
// and send their events.
class PopupManagerTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    PopupManager::registerPopupKind(PopupType::SETTING, [] { return SlidePopup::create(); });
  }
  // The factory table is static, so the kind is withdrawn here, before the base class destroys the
  // manager.
  void TearDown() override {
    PopupManager::registerPopupKind(PopupType::SETTING, nullptr);
    PopupTest::TearDown();
  }
  static PopupManager* manager() { return PopupManager::getInstance(); }
};

// None of the three popups is added to the scene: creation alone makes them candidates. Hiding b,
// which is not in front, changes nothing; hiding c then skips over b to a.
TEST_F(PopupManagerTest, TheFrontPopupIsTheNewestVisibleOne) {
  BasePopup* a = BasePopup::create();
  BasePopup* b = BasePopup::create();
  BasePopup* c = BasePopup::create();
  EXPECT_EQ(PopupManager::getFrontPopup(), c);
  b->setVisible(false);
  EXPECT_EQ(PopupManager::getFrontPopup(), c);
  c->setVisible(false);
  EXPECT_EQ(PopupManager::getFrontPopup(), a);
  a->setVisible(false);
  EXPECT_EQ(PopupManager::getFrontPopup(), nullptr);
}

TEST_F(PopupManagerTest, LookupsFindTheOldestAndCountByKind) {
  BasePopup* first = SlidePopup::create();
  SlidePopup::create();
  BasePopup::create();
  // With two popups of the kind alive, the lookup returns the one created first, the opposite end
  // from getFrontPopup().
  EXPECT_EQ(PopupManager::getPopup(PopupType::SETTING), first);
  EXPECT_EQ(PopupManager::getPopupCount(PopupType::SETTING), 2);
  EXPECT_EQ(PopupManager::getPopupCount(), 3);
  EXPECT_TRUE(PopupManager::exists(PopupType::GENERIC));
  EXPECT_FALSE(PopupManager::exists(PopupType::PAUSE));
  EXPECT_EQ(PopupManager::getPopup(PopupType::PAUSE), nullptr);
}

// A z-order of -1 selects DEFAULT_Z_ORDER, while 1234 is taken as it is. A listener passed to
// show() hears the same three events as one registered with the manager.
TEST_F(PopupManagerTest, ShowAddsTheKindAtItsZOrderAndEveryoneHearsItEnter) {
  EventLog registered, given;
  watch(registered);
  BasePopup* popup = PopupManager::show(given.listener(), PopupType::SETTING, -1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getParent(), scene());
  EXPECT_EQ(popup->getLocalZOrder(), PopupManager::DEFAULT_Z_ORDER);
  wait(0.3f);
  const Events expected{"SETTING ENTER", "SETTING ENTER_ACTION", "SETTING ENTER_ACTION_FINISHED"};
  EXPECT_EQ(registered.entries, expected);
  EXPECT_EQ(given.entries, expected);
  // The first popup is still open here, so this also shows that a second one of the same kind is
  // allowed.
  EXPECT_EQ(PopupManager::show(PopupType::SETTING, 1234)->getLocalZOrder(), 1234);
}

// Having no factory is an ordinary outcome: null comes back and neither the scene nor the registry
// changes.
TEST_F(PopupManagerTest, KindsWithoutAFactoryAreNeitherMadeNorShown) {
  const std::size_t children = scene()->getChildrenCount();
  EXPECT_EQ(PopupManager::show(PopupType::GIFT, -1), nullptr);
  EXPECT_EQ(PopupManager::createPopup(PopupType::NONE), nullptr);
  EXPECT_EQ(scene()->getChildrenCount(), children);
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
  // A later screen adds its own kind without touching the manager.
  PopupManager::registerPopupKind(PopupType::GIFT, [] { return BasePopup::create(); });
  EXPECT_NE(PopupManager::show(PopupType::GIFT, -1), nullptr);
  // Registering null removes the kind. It also keeps this test's factory from reaching later
  // tests, as the fixture clears SETTING alone.
  PopupManager::registerPopupKind(PopupType::GIFT, nullptr);
  EXPECT_FALSE(PopupManager::isPopupKindRegistered(PopupType::GIFT));
}

// The target is the handle for removing listeners in a group. Five names are avoided on purpose in
// the count: a is added twice and stays one entry, so a, b, c and d make 4.
TEST_F(PopupManagerTest, ListenersRegisterOnceAndLeaveByTarget) {
  EventLog log;
  engine::RefPtr<engine::Node> owner(engine::Node::create());
  engine::RefPtr<engine::Node> other(engine::Node::create());
  Events order;
  auto named = [&](const char* name) {
    return PopupListener::create(
        [&order, name](engine::Node*, PopupEventType) { order.push_back(name); });
  };
  PopupListener* a = named("a");
  manager()->addListener(owner.get(), a);
  manager()->addListener(a);
  manager()->addListener(other.get(), named("b"));
  manager()->addListener(owner.get(), named("c"));
  manager()->addListener(named("d"));
  EXPECT_EQ(manager()->getListenerCount(), 4u);
  // A listener registered twice has its new target.
  manager()->addListener(owner.get(), a);
  // Takes out a and c together. Had a kept the lack of a target from its second registration, it
  // would still be heard below.
  manager()->removeListener(owner.get());
  // Entering the scene sends a single event for this popup, before addChild returns, so each
  // listener left appears once and in registration order.
  scene()->addChild(BasePopup::create());
  EXPECT_EQ(order, (Events{"b", "d"}));
  // A scene that is cleaned up takes its listeners with it.
  removeListeners(other.get());
  EXPECT_EQ(manager()->getListenerCount(), 1u);
}

TEST_F(PopupManagerTest, ADispatchSurvivesListenersLeavingDuringIt) {
  Events order;
  // Declared ahead of both callbacks because the first one captures it by reference. It is filled
  // in below, before the dispatch runs.
  engine::RefPtr<PopupListener> second;
  PopupListener* first = PopupListener::create([&](engine::Node*, PopupEventType) {
    order.push_back("first");
    // Removes itself and the next one: the next one hears nothing more, and both live on
    // until this call has returned.
    manager()->removeListener(second.get());
    manager()->removeListener(first);
  });
  second = PopupListener::create([&](engine::Node*, PopupEventType) { order.push_back("second"); });
  PopupListener* third =
      PopupListener::create([&](engine::Node*, PopupEventType) { order.push_back("third"); });
  manager()->addListener(first);
  manager()->addListener(second.get());
  manager()->addListener(third);
  // The callbacks ignore their node, so a null one will do for testing the dispatch alone.
  manager()->dispatchEvent(nullptr, PopupEventType::ENTER);
  // The second was removed before its turn and is skipped, yet the third is still reached although
  // two entries vanished in front of it.
  EXPECT_EQ(order, (Events{"first", "third"}));
  EXPECT_EQ(manager()->getListenerCount(), 1u);
}

TEST_F(PopupManagerTest, TheInfoListsPopupsFromTheNewest) {
  BasePopup* setting = SlidePopup::create();
  EXPECT_EQ(PopupManager::getPopupInfo(), "PopupInfo\n[\n\tSETTING isVisible: 1\n]");
  BasePopup::create()->setVisible(false);
  // A popup of the GENERIC kind has no name of its own in this listing and appears as INVALID.
  // Hidden popups are listed too, with a 0.
  EXPECT_EQ(PopupManager::getPopupInfo(),
            "PopupInfo\n[\n\tINVALID isVisible: 0\n\tSETTING isVisible: 1\n]");
  (void)setting;
}

TEST_F(PopupManagerTest, PopupsLeaveTheRegistryWhenTheyLeaveTheScene) {
  BasePopup* popup = PopupManager::show(PopupType::SETTING, -1);
  EXPECT_EQ(PopupManager::getPopupCount(), 1);
  popup->dismiss();
  // No frame is stepped in between: dismiss() takes the popup out of the registry before it
  // returns.
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
  // So does every popup of a scene that is replaced.
  PopupManager::show(PopupType::SETTING, -1);
  // Lets twice the guard time pass after the fixture's own scene change before asking for the next
  // one.
  wait(SceneManager::REPLACE_GUARD_SECONDS * 2);
  SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return PlainScene::create(); });
  step();
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

// ---- crossing ------------------------------------------------------------------------------

class CrossingTest : public PopupManagerTest {
 protected:
  // The 0.3 s let the first popup finish its entrance. The second is only created, as cross() is
  // the one to add it to the scene.
  void SetUp() override {
    PopupManagerTest::SetUp();
    from_ = PopupManager::show(PopupType::SETTING, -1);
    wait(0.3f);
    to_ = SlidePopup::create();
  }
  // Releases both popups before the base class destroys the manager, so that their last references
  // do not outlive it.
  void TearDown() override {
    from_ = nullptr;
    to_ = nullptr;
    PopupManagerTest::TearDown();
  }
  // Held, so that the tests can look at popups that have left.
  engine::RefPtr<BasePopup> from_;
  engine::RefPtr<BasePopup> to_;
};

// Follows a crossing with no popup to return to: the first slides out, the second slides in, and
// the crossing's listeners stay until the second has finished its exit.
TEST_F(CrossingTest, WithoutBackItEndsWhenTheSecondHasLeft) {
  EventLog log;
  const std::size_t listeners = manager()->getListenerCount();
  ASSERT_TRUE(PopupManager::cross(log.listener(), from_.get(), to_.get(), nullptr));
  // Both time scales are set by the time cross() returns, before a frame has run. The second popup
  // is not in the scene yet, since it waits for the first one's exit.
  EXPECT_EQ(from_->getExitTimeScale(), BasePopup::CROSSING_TIME_SCALE);
  EXPECT_EQ(to_->getEnterTimeScale(), BasePopup::CROSSING_TIME_SCALE);
  EXPECT_EQ(to_->getParent(), nullptr);
  wait(0.3f);
  EXPECT_EQ(from_->getExitTimeScale(), 1.f);
  EXPECT_EQ(to_->getParent(), scene());
  EXPECT_EQ(from_->getParent(), scene());  // slid out, not dismissed
  wait(0.3f);
  EXPECT_EQ(to_->getEnterTimeScale(), 1.f);
  EXPECT_EQ(PopupManager::getFrontPopup(), to_.get());
  to_->dismissWithAction(nullptr);
  wait(0.3f);
  EXPECT_EQ(manager()->getListenerCount(), listeners);
  // The first two entries come from the first popup and the rest from the second. Both are of the
  // SETTING kind, so position alone tells them apart.
  EXPECT_EQ(log.entries,
            (Events{"SETTING EXIT_ACTION", "SETTING EXIT_ACTION_FINISHED", "SETTING ENTER",
                    "SETTING ENTER_ACTION", "SETTING ENTER_ACTION_FINISHED", "SETTING EXIT_ACTION",
                    "SETTING EXIT_ACTION_FINISHED"}));
}

TEST_F(CrossingTest, WithBackTheFirstReturnsAndEveryScaleIsRestored) {
  const std::size_t listeners = manager()->getListenerCount();
  ASSERT_TRUE(PopupManager::cross(from_.get(), to_.get(), from_.get()));
  // Covers both halves of the crossing, 0.3 s for each slide, so the second popup is fully in
  // before it is dismissed.
  wait(0.6f);
  to_->dismissWithAction(nullptr);
  wait(0.3f);
  EXPECT_EQ(to_->getParent(), nullptr);
  // The first popup's return begins within these 0.3 s but is not over, so its enter scale is
  // still the crossing's and the extra listeners are still registered.
  EXPECT_TRUE(from_->isRunningEnterAction());
  EXPECT_EQ(from_->getEnterTimeScale(), BasePopup::CROSSING_TIME_SCALE);
  EXPECT_GT(manager()->getListenerCount(), listeners);
  wait(0.3f);
  EXPECT_FALSE(from_->isRunningEnterAction());
  EXPECT_EQ(from_->getContentView()->getPosition(), (engine::Vec2{0.f, 0.f}));
  EXPECT_EQ(manager()->getListenerCount(), listeners);
  // Each popup had scales changed for the crossing. One left behind would alter the speed of that
  // popup's next slide.
  for (BasePopup* popup : {from_.get(), to_.get()}) {
    EXPECT_EQ(popup->getEnterTimeScale(), 1.f);
    EXPECT_EQ(popup->getExitTimeScale(), 1.f);
  }
}

TEST_F(CrossingTest, ASecondDismissedAtOnceStillBringsTheFirstBack) {
  ASSERT_TRUE(PopupManager::cross(from_.get(), to_.get(), from_.get()));
  wait(0.6f);
  // Makes the dismissal skip the exit slide. The first popup must come back all the same, although
  // no exit action of the second leads up to it.
  to_->setIgnoreDismissAction(true);
  to_->dismissWithAction(nullptr);
  wait(0.3f);
  EXPECT_EQ(from_->getContentView()->getPosition(), (engine::Vec2{0.f, 0.f}));
  EXPECT_FALSE(touchLocked());
}

TEST_F(CrossingTest, AFirstDismissedMidwayEndsTheCrossingWithoutLeftovers) {
  const std::size_t listeners = manager()->getListenerCount();
  ASSERT_TRUE(PopupManager::cross(from_.get(), to_.get(), from_.get()));
  // Six frames in, the first popup is still sliding out and the second has not been added.
  wait(0.1f);
  from_->dismiss();
  wait(0.5f);
  // The second popup never enters once the first is gone. The crossing must still drop its
  // listeners and release the touch lock, or the screen would stay dead to taps.
  EXPECT_EQ(to_->getParent(), nullptr);
  EXPECT_EQ(manager()->getListenerCount(), listeners);
  EXPECT_FALSE(touchLocked());
}

// Covers the same popup on both sides, a missing one, a pair in the wrong order, and a first popup
// that is already leaving. None of the refusals may disturb the crossing that was accepted.
TEST_F(CrossingTest, RefusedForPopupsThatCannotCross) {
  EXPECT_FALSE(PopupManager::cross(from_.get(), from_.get(), nullptr));
  EXPECT_FALSE(PopupManager::cross(nullptr, to_.get(), nullptr));
  EXPECT_FALSE(PopupManager::cross(to_.get(), from_.get(), nullptr));  // to_ is not shown, from_ is
  ASSERT_TRUE(PopupManager::cross(from_.get(), to_.get(), nullptr));
  // Asked again while the first is already on its way out.
  EXPECT_FALSE(PopupManager::cross(from_.get(), SlidePopup::create(), nullptr));
  // Another popup asked for meanwhile simply shows.
  EXPECT_NE(PopupManager::show(PopupType::SETTING, -1), nullptr);
  wait(0.7f);
  EXPECT_EQ(to_->getParent(), scene());
  EXPECT_FALSE(touchLocked());
}

}  // namespace
}  // namespace tessaroam::test

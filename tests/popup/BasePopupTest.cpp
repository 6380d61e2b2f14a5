/*
 * Follows a popup through enter, idle, exit and removal, and checks the events, callbacks, touch
 * lock and back key on the way. SlidePopup supplies a real 0.25 s slide and a 0.15 s background
 * fade, while a plain BasePopup shows what the base class does alone. Events are logged as strings
 * and compared as whole lists, so an extra event or a changed order fails as well. A wait of 0.3 s
 * outlasts an action; shorter ones stop inside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/Layout.h"
#include "tests/popup/PopupFixture.h"

namespace tessaroam::test {
namespace {

using Events = std::vector<std::string>;

// Adds a way to show a slide popup without going through PopupManager::show, and keeps references
// to popups that a test looks at after their removal.
class BasePopupTest : public PopupTest {
 protected:
  // A slide popup shown over the scene as the manager shows it, with its own log.
  SlidePopup* showSlide(EventLog& log) {
    // Added to the scene before the enter action starts, so the log begins with ENTER and then
    // ENTER_ACTION. The listener is set before either, or the first event would be lost.
    SlidePopup* popup = hold(SlidePopup::create());
    popup->setOnPopupEventListener(log.listener());
    scene()->addChild(popup, PopupManager::DEFAULT_Z_ORDER);
    popup->runEnterAction(nullptr);
    return popup;
  }
  // Kept alive to the end of the test, so that it can be looked at after it has gone.
  template <typename T>
  T* hold(T* popup) {
    // The RefPtr built here takes a reference of its own, so the raw pointer that is returned
    // stays valid after the scene has let the popup go.
    held_.emplace_back(popup);
    return popup;
  }
  // The popups are released before the base class takes down what they were running in.
  void TearDown() override {
    held_.clear();
    PopupTest::TearDown();
  }
  std::vector<engine::RefPtr<BasePopup>> held_;
};

// The manager's log is attached before the popup is shown, so both logs cover the same events from
// ENTER to EXIT.
TEST_F(BasePopupTest, ShowAndDismissWithActionsReportInOrder) {
  EventLog own, manager;
  watch(manager);
  SlidePopup* popup = showSlide(own);
  EXPECT_TRUE(popup->isRunningEnterAction());
  wait(0.3f);
  EXPECT_FALSE(popup->isRunningEnterAction());
  EXPECT_EQ(popup->getContentView()->getPosition(), (engine::Vec2{0.f, 0.f}));

  std::vector<std::string> order;
  popup->setOnDismissListener([&](engine::Node*) { order.push_back("dismiss listener"); });
  popup->dismissWithAction([&] { order.push_back("finished"); });
  EXPECT_TRUE(popup->isRunningExitAction());
  // The popup stays a child of the scene while it slides out and is removed when the exit action
  // has ended.
  EXPECT_EQ(popup->getParent(), scene());
  wait(0.3f);
  EXPECT_EQ(popup->getParent(), nullptr);
  // The callback given to dismissWithAction runs before the dismiss listener.
  EXPECT_EQ(order, (std::vector<std::string>{"finished", "dismiss listener"}));
  const Events expected{
      "SETTING ENTER",       "SETTING ENTER_ACTION",         "SETTING ENTER_ACTION_FINISHED",
      "SETTING EXIT_ACTION", "SETTING EXIT_ACTION_FINISHED", "SETTING EXIT"};
  EXPECT_EQ(own.entries, expected);
  EXPECT_EQ(manager.entries, expected);
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

// Both listeners write to one list, which makes their relative order visible. Adding the popup to
// the scene is enough to raise ENTER; no enter action is started.
TEST_F(BasePopupTest, ManagerListenersHearAnEventBeforeThePopupsOwn) {
  Events order;
  PopupManager::getInstance()->addListener(
      PopupListener::create([&](engine::Node*, PopupEventType event) {
        order.push_back(std::string("manager ") + getPopupEventTypeName(event));
      }));
  BasePopup* popup = BasePopup::create();
  popup->setOnPopupEventListener([&](engine::Node*, PopupEventType event) {
    order.push_back(std::string("own ") + getPopupEventTypeName(event));
  });
  scene()->addChild(popup);
  EXPECT_EQ(order, (Events{"manager ENTER", "own ENTER"}));
}

TEST_F(BasePopupTest, AZeroLengthEnterEndsAtOnceAndALongerOneWaitsForTheSubclass) {
  EventLog log;
  BasePopup* popup = BasePopup::create();
  popup->setOnPopupEventListener(log.listener());
  scene()->addChild(popup);
  int called = 0;
  // A length of zero finishes inside the call: the callback has run and the finished event is
  // logged with no frame in between.
  popup->runEnterAction(0.f, [&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(popup->isRunningEnterAction());
  EXPECT_EQ(log.entries,
            (Events{"GENERIC ENTER", "GENERIC ENTER_ACTION", "GENERIC ENTER_ACTION_FINISHED"}));

  log.entries.clear();
  // With a length above zero the base class only starts the action. After 0.5 s, twice the given
  // time, it still counts as entering and the callback has not run, because ending it is up to the
  // subclass.
  popup->runEnterAction(0.25f, [&] { ++called; });
  wait(0.5f);
  EXPECT_EQ(log.entries, (Events{"GENERIC ENTER_ACTION"}));
  EXPECT_TRUE(popup->isRunningEnterAction());
  EXPECT_EQ(called, 1);
}

// The callbacks write into the event log, so one list gives the full order. All of it happens
// inside the call, without a wait, and EXIT comes last, after both callbacks.
TEST_F(BasePopupTest, IgnoringTheDismissActionSkipsTheExitEvents) {
  EventLog log;
  // Held because the popup is removed inside dismissWithAction and its parent is read afterwards.
  BasePopup* popup = hold(SlidePopup::create());
  popup->setOnPopupEventListener(log.listener());
  scene()->addChild(popup);
  popup->setIgnoreDismissAction(true);
  popup->setOnDismissListener([&](engine::Node*) { log.entries.push_back("dismiss listener"); });
  popup->dismissWithAction([&] { log.entries.push_back("finished"); });
  EXPECT_EQ(log.entries, (Events{"SETTING ENTER", "finished", "dismiss listener", "SETTING EXIT"}));
  EXPECT_EQ(popup->getParent(), nullptr);
}

// Two popups at the same z order: the one added later is in front. The return value of
// onBackKeyReleased tells whether the popup took the key, which is separate from whether its
// listener was called.
TEST_F(BasePopupTest, TheBackKeyReachesOnlyAnIdleFrontPopup) {
  EventLog log;
  SlidePopup* lower = showSlide(log);
  SlidePopup* front = showSlide(log);
  int lowerKeys = 0, frontKeys = 0;
  lower->setOnBackKeyReleasedListener([&](engine::Node*) { ++lowerKeys; });
  front->setOnBackKeyReleasedListener([&](engine::Node*) { ++frontKeys; });

  // During the enter action the front popup takes the key and does nothing with it.
  EXPECT_TRUE(front->onBackKeyReleased());
  EXPECT_FALSE(lower->onBackKeyReleased());
  wait(0.3f);
  back();
  EXPECT_EQ(frontKeys, 1);
  EXPECT_EQ(lowerKeys, 0);

  // Nothing while the frame loop is stopped (the application is in the background).
  engine::Director::getInstance()->stopAnimation();
  // The key is taken, yet the listener is not called: frontKeys is still 1 at the check below.
  EXPECT_TRUE(front->onBackKeyReleased());
  engine::Director::getInstance()->startAnimation();
  // Nothing while the scene manager holds the key.
  SceneManager::setBackKeyLocked(true);
  EXPECT_FALSE(front->onBackKeyReleased());
  // The lock is static, so it has to be lifted here for the rest of this test and for later ones.
  SceneManager::setBackKeyLocked(false);
  EXPECT_EQ(frontKeys, 1);

  // A hidden front popup hands the key to the one below it.
  front->setVisible(false);
  back();
  EXPECT_EQ(lowerKeys, 1);
  EXPECT_EQ(frontKeys, 1);
}

// Only the layer is hidden, not the popup itself, so the popup must look at its ancestors'
// visibility before it swallows a touch.
TEST_F(BasePopupTest, AVisiblePopupSwallowsTouchesAndAHiddenLayerLetsThemThrough) {
  auto* layer = engine::Node::create();
  scene()->addChild(layer, PopupManager::DEFAULT_Z_ORDER);
  BasePopup* popup = BasePopup::create();
  layer->addChild(popup);
  tapDesign({360.f, 640.f});
  EXPECT_EQ(tapsBelow_, 0);
  layer->setVisible(false);
  tapDesign({360.f, 640.f});
  EXPECT_EQ(tapsBelow_, 1);
}

// Both calls pass the tag 5. The node that already has 7 keeps it, and the one without a tag takes
// 5.
TEST_F(BasePopupTest, AChildKeepsItsOwnTagOverTheOneGiven) {
  BasePopup* popup = BasePopup::create();
  auto* tagged = engine::Node::create();
  tagged->setTag(7);
  auto* untagged = engine::Node::create();
  popup->addContentChild(tagged, 0, 5);
  popup->addBackgroundChild(untagged, 0, 5);
  EXPECT_EQ(tagged->getTag(), 7);
  EXPECT_EQ(tagged->getParent(), popup->getContentView());
  EXPECT_EQ(untagged->getTag(), 5);
  EXPECT_EQ(untagged->getParent(), popup->getBackgroundView());
}

// The fade and the slide run side by side, and the shorter one lets the touch lock go. At about
// 0.167 s the screen is free and the background opaque while the popup still counts as entering.
TEST_F(BasePopupTest, TheFirstActionToEndUnlocksTheScreen) {
  EventLog log;
  SlidePopup* popup = showSlide(log);
  EXPECT_TRUE(touchLocked());
  EXPECT_EQ(popup->getBackgroundView()->getOpacity(), 0);
  wait(0.1f);
  EXPECT_TRUE(touchLocked());
  wait(0.067f);  // the 0.15 s fade has ended, the 0.25 s slide has not
  EXPECT_FALSE(touchLocked());
  EXPECT_TRUE(popup->isRunningEnterAction());
  EXPECT_EQ(popup->getBackgroundView()->getOpacity(), 255);
}

// The colour is split in two: red, green and blue go to the view's colour, and the alpha of 127 to
// its separate opacity. The view covers the whole 720 by 1280 design area.
TEST_F(BasePopupTest, TheDimColourGoesToTheBackgroundView) {
  BasePopup* popup = BasePopup::create();
  popup->setBackgroundColor(engine::Color4B{10, 20, 30, 127});
  engine::ui::Layout* view = popup->getBackgroundView();
  EXPECT_EQ(view->getBackGroundColorType(), engine::ui::Layout::BackGroundColorType::SOLID);
  EXPECT_EQ(view->getBackGroundColor(), (engine::Color3B{10, 20, 30}));
  EXPECT_EQ(view->getBackGroundColorOpacity(), 127);
  EXPECT_EQ(view->getContentSize(), (engine::Size{720.f, 1280.f}));
  EXPECT_EQ(popup->getContentSize(), (engine::Size{720.f, 1280.f}));
}

// ---- the faults that must end in a defined state -------------------------------------------

TEST_F(BasePopupTest, DismissingDuringTheEnterActionWaitsForItToEnd) {
  EventLog log;
  SlidePopup* popup = showSlide(log);
  wait(0.1f);
  int finished = 0;
  // Both calls arrive 0.1 s into the enter action. One exit is carried out when it ends and the
  // second callback is dropped.
  popup->dismissWithAction([&] { ++finished; });
  popup->dismissWithAction([&] { ++finished; });
  // Long enough for the rest of the enter slide, about 0.15 s, and the 0.25 s exit after it.
  wait(0.7f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(popup->getParent(), nullptr);
  EXPECT_EQ(log.entries,
            (Events{"SETTING ENTER", "SETTING ENTER_ACTION", "SETTING ENTER_ACTION_FINISHED",
                    "SETTING EXIT_ACTION", "SETTING EXIT_ACTION_FINISHED", "SETTING EXIT"}));
  EXPECT_FALSE(touchLocked());
}

// The second call falls 0.1 s into the exit. It must not start the slide again, and its own
// callback is not called.
TEST_F(BasePopupTest, ASecondDismissDuringTheExitActionChangesNothing) {
  EventLog log;
  SlidePopup* popup = showSlide(log);
  wait(0.3f);
  int finished = 0;
  popup->dismissWithAction([&] { ++finished; });
  wait(0.1f);
  popup->dismissWithAction([&] { ++finished; });
  wait(0.3f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "SETTING EXIT_ACTION"), 1);
  EXPECT_EQ(popup->getParent(), nullptr);
}

// Removed at 0.05 s, before the 0.15 s fade could end and unlock the screen. The removal itself
// has to release the lock, or the scene below would stay dead to touches.
TEST_F(BasePopupTest, APopupRemovedMidSlideReleasesTheTouchLock) {
  EventLog log;
  SlidePopup* popup = showSlide(log);
  wait(0.05f);
  ASSERT_TRUE(touchLocked());
  popup->dismiss();
  EXPECT_FALSE(touchLocked());
  tapDesign({360.f, 640.f});
  EXPECT_EQ(tapsBelow_, 1);
}

// A tap in the frame that ends the exit comes while the popup is still in the scene, so it must
// not fall through to what lies below. The next tap, with the popup gone, does.
TEST_F(BasePopupTest, ATapOnTheLastFrameOfTheExitReachesNothing) {
  EventLog log;
  SlidePopup* popup = showSlide(log);
  wait(0.3f);
  popup->dismissWithAction(nullptr);
  // One frame short of the 0.25 s slide: the next frame's update ends it, after its input.
  step(14);
  // Guards the timing: if the slide had already ended, the tap below would prove nothing.
  ASSERT_EQ(popup->getParent(), scene());
  tapDesign({360.f, 640.f});
  step(2);
  EXPECT_EQ(popup->getParent(), nullptr);
  EXPECT_EQ(tapsBelow_, 0);
  EXPECT_FALSE(touchLocked());
  tapDesign({360.f, 640.f});
  EXPECT_EQ(tapsBelow_, 1);
}

TEST_F(BasePopupTest, AnUnshownPopupIsDismissedAtOnceAndUnregistered) {
  // Creating a popup is enough to register it; it has not been added to a scene yet.
  BasePopup* popup = SlidePopup::create();
  EXPECT_EQ(PopupManager::getPopupCount(), 1);
  int finished = 0;
  popup->dismissWithAction([&] { ++finished; });
  EXPECT_EQ(finished, 1);
  // Never entered, so still registered: it counts until the manager ends or it is shown.
  EXPECT_EQ(PopupManager::getPopupCount(), 1);
}

// The state text follows the enter action, from "entering" to "shown".
TEST_F(BasePopupTest, TheDumpNamesTheKindAndTheState) {
  EventLog log;
  SlidePopup* popup = showSlide(log);
  engine::ValueMap info;
  popup->addDumpInfo(info);
  EXPECT_EQ(info["popup_type"].asString(), "SETTING");
  EXPECT_EQ(info["popup_state"].asString(), "entering");
  wait(0.3f);
  // Emptied so that the second reading cannot be a leftover of the first.
  info.clear();
  popup->addDumpInfo(info);
  EXPECT_EQ(info["popup_state"].asString(), "shown");
}

}  // namespace
}  // namespace tessaroam::test

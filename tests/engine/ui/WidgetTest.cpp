/*
 * Checks how a Widget claims a touch, follows it and decides on a click, and how its ancestors
 * take part. Touches enter at the view, so each test runs the real conversion, hit test and
 * dispatch, and TouchLog turns the callbacks into text that can be counted or compared in order. A
 * click depends on the highlight: it follows the finger on and off the widget, and an ancestor
 * that clears it ends the press. The last tests cover clipping, removal during dispatch, distances
 * in inches and widgets without area.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui::test {
namespace {

// A layout that records what its descendants hand it, and can clear the sender's highlight the
// way a scrolling or panning container does.
class InterceptingLayout : public Layout {
 public:
  static InterceptingLayout* create() {
    auto* layout = new InterceptingLayout();
    layout->init();
    layout->autorelease();
    return layout;
  }
  // Records phase, sender name and touch id, for example "began@child#0", then passes the call on
  // to the base class. The highlight is cleared while the sender is still handling the phase,
  // which lets a test see whether the widget notices it in time.
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override {
    // Indexed by the enum value, so the order here has to match that of TouchEventType.
    static const char* const kNames[] = {"began", "moved", "ended", "canceled"};
    seen.push_back(std::string(kNames[static_cast<int>(type)]) + "@" + sender->getName() + "#" +
                   std::to_string(touch->getId()));
    if (type == clearOn) sender->setHighlighted(false);
    Layout::interceptTouchEvent(type, sender, touch);
  }
  std::vector<std::string> seen;
  // −1 equals none of the phases named above, so by default nothing is cleared.
  TouchEventType clearOn = static_cast<TouchEventType>(-1);
};

// The widget's world rectangle is x 100..150, y 100..140, reached through a scaled parent so
// that the hit test has to go through the whole transform.
class WidgetHitTest : public UiTest {
 protected:
  // The parent's scale doubles the local values: x starts at 40 + 2 × 30 = 100 and y at 60 + 2 ×
  // 20 = 100, and 25 × 20 becomes 50 × 40. A hit test that ignored the scale would miss most of
  // the table's corner cases.
  void SetUp() override {
    UiTest::SetUp();
    Node* parent = Node::create();
    parent->setPosition(40.f, 60.f);
    parent->setScale(2.f);
    scene_->addChild(parent);
    widget_ = Widget::create();
    widget_->setAnchorPoint(Vec2::ZERO);
    widget_->setPosition(30.f, 20.f);
    widget_->setContentSize(Size{25.f, 20.f});
    widget_->setTouchEnabled(true);
    widget_->setName("w");
    parent->addChild(widget_);
    log_.watch(widget_, "w");
  }
  Widget* widget_ = nullptr;
  TouchLog log_;
};

// A press and a release in window pixels, given directly so that the edges can be tested to the
// pixel. The edges themselves belong to the widget: column 150 hits and 151 misses.
struct PixelCase {
  const char* name;
  Vec2 press;    // window pixels (y down; the view is 1:1, 1280 high)
  Vec2 release;  // window pixels
  bool claimed;
  bool clicked;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class WidgetBoundary : public WidgetHitTest, public testing::WithParamInterface<PixelCase> {};

TEST_P(WidgetBoundary, ClicksOnlyWhenPressedAndReleasedInside) {
  const PixelCase& c = GetParam();
  downPixel(c.press);
  upPixel(c.release);
  EXPECT_EQ(log_.count("w:began"), c.claimed ? 1u : 0u);
  // A widget that did not claim the press hears nothing about the release, while one that did
  // hears "ended" even when the finger lifts outside it.
  EXPECT_EQ(log_.count("w:ended"), c.claimed ? 1u : 0u);
  EXPECT_EQ(log_.count("w:click"), c.clicked ? 1u : 0u);
  EXPECT_FALSE(widget_->isHighlighted());
}

// Design y 100 is window row 1180, design y 140 is row 1140.
INSTANTIATE_TEST_SUITE_P(
    Pixels, WidgetBoundary,
    testing::Values(PixelCase{"BottomLeftCorner", {100, 1180}, {100, 1180}, true, true},
                    PixelCase{"TopRightCorner", {150, 1140}, {150, 1140}, true, true},
                    PixelCase{"PressLeftOfEdge", {99, 1160}, {99, 1160}, false, false},
                    PixelCase{"PressRightOfEdge", {151, 1160}, {151, 1160}, false, false},
                    PixelCase{"PressBelowEdge", {120, 1181}, {120, 1181}, false, false},
                    PixelCase{"PressAboveEdge", {120, 1139}, {120, 1139}, false, false},
                    PixelCase{"ReleaseLeftOfEdge", {100, 1160}, {99, 1160}, true, false},
                    PixelCase{"ReleaseRightOfEdge", {150, 1160}, {151, 1160}, true, false},
                    PixelCase{"ReleaseBelowEdge", {120, 1180}, {120, 1181}, true, false},
                    PixelCase{"ReleaseAboveEdge", {120, 1140}, {120, 1139}, true, false}),
    CaseName());

TEST_F(WidgetHitTest, ReportsPhasesInOrderAndFollowsTheFingerOffAndBack) {
  down({110, 110});
  EXPECT_TRUE(widget_->isHighlighted());
  // Leaving the widget drops the highlight for the moment but not the touch: moves are still
  // reported, and coming back restores the press, so the release below gives a click.
  move({200, 110});
  EXPECT_FALSE(widget_->isHighlighted()) << "off the widget";
  move({120, 120});
  EXPECT_TRUE(widget_->isHighlighted()) << "back on it";
  up({120, 120});
  EXPECT_EQ(log_.lines,
            (std::vector<std::string>{"w:began", "w:moved", "w:moved", "w:ended", "w:click"}));
  EXPECT_EQ(widget_->getTouchBeganPosition(), Vec2(110, 110));
  EXPECT_EQ(widget_->getTouchEndPosition(), Vec2(120, 120));
}

TEST_F(WidgetHitTest, CancelledTouchReportsCanceledWithoutClick) {
  down({110, 110});
  // Ends the touch without a release, so the widget has to drop its highlight here; no later phase
  // would do it.
  view_->cancelAllTouches();
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"w:began", "w:canceled"}));
  EXPECT_FALSE(widget_->isHighlighted());
}

struct BlockCase {
  const char* name;
  // A plain function pointer, which the lambdas in the table convert to because they capture
  // nothing.
  void (*apply)(Widget* top, Node* topParent);
  bool bottomHears;
  bool topHears;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// Two widgets on the same spot; the top one is made unable to claim in different ways, or
// made not to swallow.
class WidgetClaim : public UiTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(WidgetClaim, TouchReachesTheWidgetBelowOnlyWhenTheTopOneLetsItThrough) {
  const BlockCase& c = GetParam();
  auto make = [&](Node* parent) {
    Widget* w = Widget::create();
    w->setContentSize(Size{100, 100});
    w->setPosition(300.f, 300.f);
    w->setTouchEnabled(true);
    parent->addChild(w);
    return w;
  };
  TouchLog log;
  Widget* bottom = make(scene_);
  Node* topParent = Node::create();
  scene_->addChild(topParent);
  // Its parent joined the scene after the bottom widget, so this one lies above and is offered the
  // touch first.
  Widget* top = make(topParent);
  log.watch(bottom, "bottom");
  log.watch(top, "top");
  // Applied after both widgets are in the scene, so the setters have to work on a widget that is
  // already listening.
  c.apply(top, topParent);
  tap({300, 300});
  EXPECT_EQ(log.count("bottom:click"), c.bottomHears ? 1u : 0u);
  EXPECT_EQ(log.count("top:click"), c.topHears ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetClaim,
    testing::Values(
        BlockCase{"Swallows", [](Widget*, Node*) {}, false, true},
        BlockCase{"DoesNotSwallow", [](Widget* w, Node*) { w->setSwallowTouches(false); }, true,
                  true},
        BlockCase{"Disabled", [](Widget* w, Node*) { w->setEnabled(false); }, true, false},
        BlockCase{"TouchDisabled", [](Widget* w, Node*) { w->setTouchEnabled(false); }, true,
                  false},
        BlockCase{"InvisibleAncestor", [](Widget*, Node* parent) { parent->setVisible(false); },
                  true, false}),
    CaseName());

// A child widget inside a plain node inside an intercepting layout.
class WidgetPropagation : public UiTest {
 protected:
  // The node between the two is not a widget, so a child that looked just at its direct parent
  // would not find the layout. The chain has to be walked up to the next widget.
  void SetUp() override {
    UiTest::SetUp();
    parent_ = InterceptingLayout::create();
    parent_->setContentSize(Size{400, 400});
    parent_->setTouchEnabled(true);
    scene_->addChild(parent_);
    Node* between = Node::create();
    parent_->addChild(between);
    child_ = Widget::create();
    child_->setName("child");
    child_->setAnchorPoint(Vec2::ZERO);
    child_->setContentSize(Size{100, 100});
    child_->setPosition(100.f, 100.f);
    child_->setTouchEnabled(true);
    between->addChild(child_);
    log_.watch(child_, "child");
  }
  InterceptingLayout* parent_ = nullptr;
  Widget* child_ = nullptr;
  TouchLog log_;
};

TEST_F(WidgetPropagation, ChildPhasesReachTheAncestorIntercept) {
  down({150, 150});
  move({160, 150});
  up({160, 150});
  EXPECT_EQ(parent_->seen,
            (std::vector<std::string>{"began@child#0", "moved@child#0", "ended@child#0"}));
  EXPECT_EQ(log_.count("child:click"), 1u) << "interception alone does not take the click";
}

TEST_F(WidgetPropagation, NothingReachesTheAncestorWhenTheChildDoesNotPropagate) {
  child_->setPropagateTouchEvents(false);
  tap({150, 150});
  EXPECT_TRUE(parent_->seen.empty());
  EXPECT_EQ(log_.count("child:click"), 1u);
}

TEST_F(WidgetPropagation, AncestorClearingTheHighlightCancelsTheClickForTheWholeTouch) {
  parent_->clearOn = TouchEventType::MOVED;
  down({150, 150});
  move({155, 150});
  // From here the layout clears nothing, so if the highlight stays off on the next move, it is
  // because the widget remembers that this touch was cancelled. This differs from a finger that
  // merely slides off and back.
  parent_->clearOn = static_cast<TouchEventType>(-1);
  // Back on the widget and released there: the press stays cancelled.
  move({150, 150});
  EXPECT_FALSE(child_->isHighlighted());
  up({150, 150});
  EXPECT_EQ(log_.count("child:click"), 0u);
  EXPECT_EQ(log_.count("child:ended"), 1u);
}

TEST_F(WidgetPropagation, AncestorMayCancelTheClickWhileTheReleaseIsReported) {
  // Works only if ancestors hear the release before the widget looks at its highlight to decide on
  // the click.
  parent_->clearOn = TouchEventType::ENDED;
  tap({150, 150});
  EXPECT_EQ(log_.count("child:click"), 0u);
}

TEST_F(WidgetPropagation, SecondFingerIsReportedWithItsOwnId) {
  down({150, 150});
  // The child claims both fingers, and each keeps its own id to the end, even though the second
  // one lifts first.
  down2({180, 180});
  up2({180, 180});
  up({150, 150});
  EXPECT_EQ(parent_->seen, (std::vector<std::string>{"began@child#0", "began@child#1",
                                                     "ended@child#1", "ended@child#0"}));
}

TEST_F(UiTest, WidgetClippedByAnAncestorLayoutCannotBeHit) {
  Layout* clip = Layout::create();
  clip->setContentSize(Size{100, 100});
  clip->setPosition(200.f, 200.f);
  clip->setClippingEnabled(true);
  scene_->addChild(clip);
  Widget* inner = Widget::create();
  inner->setAnchorPoint(Vec2::ZERO);
  inner->setContentSize(Size{200, 50});
  inner->setPosition(50.f, 0.f);  // world x 250..450: half of it outside the clip
  inner->setTouchEnabled(true);
  clip->addChild(inner);
  TouchLog log;
  log.watch(inner, "inner");
  // The clip covers world x 200..300, so 280 is in the visible part of the widget and 320 in the
  // hidden part. The same point at 320 hits once clipping is off.
  tap({280, 220});
  tap({320, 220});
  EXPECT_EQ(log.count("inner:click"), 1u) << "only the visible half is touchable";
  clip->setClippingEnabled(false);
  tap({320, 220});
  EXPECT_EQ(log.count("inner:click"), 2u);
}

TEST_F(UiTest, WidgetListensAgainAfterBeingRemovedAndAddedBack) {
  // The RefPtr keeps the widget alive while it has no parent. It is released when the test body
  // ends, before teardown counts the remaining engine objects.
  RefPtr<Widget> widget = Widget::create();
  widget->setContentSize(Size{100, 100});
  widget->setPosition(200.f, 200.f);
  widget->setTouchEnabled(true);
  scene_->addChild(widget);
  TouchLog log;
  log.watch(widget, "w");
  widget->removeFromParent();  // cleanup drops its listener
  tap({200, 200});
  // Touch is not enabled again here: the earlier setting has to be enough for the widget to
  // register a new listener on entering the scene. The tap made while it was out must add no
  // click.
  scene_->addChild(widget);
  tap({200, 200});
  EXPECT_EQ(log.count("w:click"), 1u);
}

TEST_F(UiTest, ClickCallbackMayRemoveTheWidget) {
  Widget* widget = Widget::create();
  widget->setContentSize(Size{100, 100});
  widget->setPosition(200.f, 200.f);
  widget->setTouchEnabled(true);
  scene_->addChild(widget);
  int clicks = 0;
  widget->setClickCallback([&](Ref* sender) {
    ++clicks;
    // The widget loses its parent while its own callback is still running, so the dispatch has to
    // get through the rest of the touch with a widget that has left the scene.
    static_cast<Node*>(sender)->removeFromParent();
  });
  tap({200, 200});
  frames(1);  // drains the pool: the widget is gone
  tap({200, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// Each axis is scaled to pixels by itself before the length is taken. In the last case x is
// stretched twofold, so (30, 80) becomes (60, 80) pixels, 100 long, and 100 / 320 is 0.3125.
struct InchCase {
  Size frame;
  Size design;
  float dpi;
  Vec2 delta;  // design points
  float inches;
};

class WidgetInches : public UiTest, public testing::WithParamInterface<InchCase> {};

TEST_P(WidgetInches, DistanceGoesThroughTheViewScaleAndTheScreenDpi) {
  const InchCase& c = GetParam();
  // distanceInInches() is static and takes no view, so the director with the case's scale and dpi
  // has to be in place before the call.
  startDirector(c.frame, c.design, c.dpi);
  EXPECT_NEAR(Widget::distanceInInches(Vec2{10, 10}, Vec2{10, 10} + c.delta), c.inches, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, WidgetInches,
    testing::Values(InchCase{{720, 1280}, {720, 1280}, 160, {7, 0}, 7.f / 160.f},
                    InchCase{{360, 640}, {720, 1280}, 160, {14, 0}, 7.f / 160.f},
                    InchCase{{1440, 1280}, {720, 1280}, 320, {0, 16}, 16.f / 320.f},
                    InchCase{{1440, 1280}, {720, 1280}, 320, {30, 80}, 0.3125f}));

// Since edges count as inside, an empty rectangle would still contain its own origin, so a size of
// zero has to be refused separately. One zero side is enough: 0 × 50 is not hit, while 10 × 50 is
// hit at the same point on its left edge.
TEST_F(UiTest, WidgetWithoutAreaCannotBeHitEvenAtItsOrigin) {
  Widget* widget = Widget::create();
  widget->setAnchorPoint(Vec2::ZERO);
  widget->setPosition(200.f, 200.f);
  widget->setTouchEnabled(true);
  scene_->addChild(widget);
  TouchLog log;
  log.watch(widget, "w");
  tap({200, 200});
  widget->setContentSize(Size{0, 50});
  tap({200, 210});
  EXPECT_TRUE(log.lines.empty());
  widget->setContentSize(Size{10, 50});
  tap({200, 210});
  EXPECT_EQ(log.count("w:click"), 1u);
}

}  // namespace
}  // namespace engine::ui::test

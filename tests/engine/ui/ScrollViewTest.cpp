/*
 * Drives ScrollView with injected touches and fixed 1/60 s frames and checks where the inner
 * container ends up and which events are reported. The fixture's callback turns events into short
 * names in a shared list, so a test can compare the whole sequence of a gesture, while y() gives
 * the offset that drags, jumps, glides and bounces all change. Time passes only in frames(), so
 * anything that glides, bounces, fades or runs on a timer needs frames stepped before its result
 * is read. Tests that want exact offsets after a release turn inertia off first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui::test {
namespace {

using ScrollEvent = ScrollView::EventType;

// Gives each event the short name used in the expected lists. The switch has no default, so a
// compiler that checks enum switches can point out an enumerator without a name; a value outside
// the enum gives "?".
const char* eventName(ScrollEvent e) {
  switch (e) {
    case ScrollEvent::SCROLL_TO_TOP:
      return "toTop";
    case ScrollEvent::SCROLL_TO_BOTTOM:
      return "toBottom";
    case ScrollEvent::SCROLL_TO_LEFT:
      return "toLeft";
    case ScrollEvent::SCROLL_TO_RIGHT:
      return "toRight";
    case ScrollEvent::SCROLLING:
      return "scrolling";
    case ScrollEvent::BOUNCE_TOP:
      return "bounceTop";
    case ScrollEvent::BOUNCE_BOTTOM:
      return "bounceBottom";
    case ScrollEvent::BOUNCE_LEFT:
      return "bounceLeft";
    case ScrollEvent::BOUNCE_RIGHT:
      return "bounceRight";
    case ScrollEvent::CONTAINER_MOVED:
      return "moved";
    case ScrollEvent::SCROLLING_BEGAN:
      return "began";
    case ScrollEvent::SCROLLING_ENDED:
      return "ended";
    case ScrollEvent::AUTOSCROLL_ENDED:
      return "autoEnded";
  }
  return "?";
}

// A 200 × 300 vertical view at (100, 100) over 200 × 1000 of content: the inner y runs from
// −700 (top shown) to 0 (bottom shown).
class ScrollViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    build();
  }

  // Kept apart from SetUp() because a test that replaces the director loses the old scene and its
  // view with it, and has to build a new one in the new scene.
  void build() {
    view_s = ScrollView::create();
    view_s->setPosition(100.f, 100.f);
    view_s->setContentSize(Size{200, 300});
    view_s->setInnerContainerSize(Size{200, 1000});
    view_s->setScrollEventCallback([this](Ref*, ScrollEvent e) {
      // These two are left out so that the lists hold just the milestones and do not depend on how
      // many moves or frames a gesture takes.
      if (e != ScrollEvent::SCROLLING && e != ScrollEvent::CONTAINER_MOVED)
        events.push_back(eventName(e));
    });
    scene_->addChild(view_s);
  }

  float y() const { return view_s->getInnerContainerPosition().y; }

  // Finger down at (200, fromY), moved in steps of `step` points, one frame apart.
  void drag(float fromY, float step, int steps, bool release = true) {
    down({200, fromY});
    float at = fromY;
    for (int i = 0; i < steps; ++i) {
      at += step;
      move({200, at});
      // No frame after the last move, so the release comes in the same frame as that move and the
      // finger still counts as moving. Time spent here would make the finger look as if it had
      // slowed or stopped, and a flick would lose its glide.
      if (i + 1 < steps) frames(1);
    }
    if (release) up({200, at});
  }

  ScrollView* view_s = nullptr;
  std::vector<std::string> events;
};

TEST_F(ScrollViewTest, StartsWithTheTopOfTheContentShown) {
  EXPECT_EQ(view_s->getInnerContainerPosition(), Vec2(0, -700));
  EXPECT_EQ(view_s->getMinInnerPosition(), Vec2(0, -700));
  EXPECT_FLOAT_EQ(view_s->getScrolledPercentVertical(), 0.f);
  EXPECT_EQ(view_s->getInnerContainer()->getParent(), view_s);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainer) {
  Node* child = Node::create();
  view_s->addChild(child);
  EXPECT_EQ(child->getParent(), view_s->getInnerContainer());
  view_s->removeChild(child);
  EXPECT_EQ(view_s->getInnerContainer()->getChildrenCount(), 0u);
}

// Percent 0 is the top at −700 and 100 the bottom at 0, so 25 gives −700 + 0.25 × 700 = −525.
// Values outside 0..100 are clamped, in the jump and in what is reported back.
struct PercentCase {
  float percent;
  float innerY;
};

class ScrollViewPercent : public ScrollViewTest, public testing::WithParamInterface<PercentCase> {};

TEST_P(ScrollViewPercent, JumpsToAPercentAndReportsItBack) {
  const PercentCase& c = GetParam();
  view_s->jumpToPercentVertical(c.percent);
  EXPECT_FLOAT_EQ(y(), c.innerY);
  EXPECT_NEAR(view_s->getScrolledPercentVertical(), std::clamp(c.percent, 0.f, 100.f), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Percents, ScrollViewPercent,
                         testing::Values(PercentCase{0, -700}, PercentCase{25, -525},
                                         PercentCase{100, 0}, PercentCase{150, 0},
                                         PercentCase{-20, -700}));

TEST_F(ScrollViewTest, TimedScrollArrivesExactlyAfterItsTime) {
  // From −700 to −350 in 30 frames: 15 frames cover 175 points and reach −525.
  view_s->scrollToPercentVertical(50, 0.5f, false);
  frames(15);
  EXPECT_NEAR(y(), -525.f, 1e-3f) << "linear: half way after half the time";
  EXPECT_TRUE(view_s->isAutoScrolling());
  frames(15);
  EXPECT_FLOAT_EQ(y(), -350.f);
  EXPECT_FALSE(view_s->isAutoScrolling());
  // Extra frames after the arrival would bring out a second "autoEnded" or further movement.
  frames(5);
  EXPECT_EQ(events, (std::vector<std::string>{"autoEnded"}));
}

TEST_F(ScrollViewTest, AttenuatedTimedScrollIsAheadOfLinearAtFirst) {
  view_s->scrollToBottom(1.f, true);
  frames(30);
  // A linear scroll would be at −350 after half of its 60 frames, so a value above that shows the
  // faster start.
  EXPECT_GT(y(), -350.f);
  EXPECT_LT(y(), 0.f);
  frames(30);
  EXPECT_FLOAT_EQ(y(), 0.f);
}

// The limit is a physical length, so the same finger travel in points can fall on either side of
// it. With half a pixel per point, 13 points are 6.5 pixels and stay under 7, while 15 points are
// 7.5 and pass. At 320 dpi the limit is 14 pixels, so 13 points at 1:1 stay under it.
struct ThresholdCase {
  const char* name;
  Size frame;
  float dpi;
  float move;  // design points
  bool scrolls;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

// 7/160 inch: 7 points on a 1:1, 160 dpi screen; 14 points when a point is half a pixel.
class ScrollViewThreshold : public ScrollViewTest,
                            public testing::WithParamInterface<ThresholdCase> {};

TEST_P(ScrollViewThreshold, MovesUnderTheThresholdDoNotScroll) {
  const ThresholdCase& c = GetParam();
  // Replaces the director that SetUp() made, which also ends the first view, so build() has to run
  // again before the touches.
  startDirector(c.frame, Size{720, 1280}, c.dpi);
  build();
  down({200, 200});
  move({200, 200 + c.move});
  // A first move that passes the threshold counts in full: 7.5 points give −692.5. In the other
  // cases the second move passes it and just its own 3 points count, giving −697.
  EXPECT_FLOAT_EQ(y(), c.scrolls ? -700.f + c.move : -700.f);
  // Once past it, every move counts, but the way to the threshold is not made up for.
  move({200, 200 + c.move + 3});
  EXPECT_FLOAT_EQ(y(), -700.f + 3.f + (c.scrolls ? c.move : 0.f));
  up({200, 200 + c.move + 3});
}

INSTANTIATE_TEST_SUITE_P(
    Views, ScrollViewThreshold,
    testing::Values(ThresholdCase{"Under1to1", {720, 1280}, 160, 6.5f, false},
                    ThresholdCase{"Over1to1", {720, 1280}, 160, 7.5f, true},
                    ThresholdCase{"UnderHalfPixel", {360, 640}, 160, 13.f, false},
                    ThresholdCase{"OverHalfPixel", {360, 640}, 160, 15.f, true},
                    ThresholdCase{"UnderDenseScreen", {720, 1280}, 320, 13.f, false}),
    CaseName());

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtTheEdge) {
  view_s->setBounceEnabled(false);
  view_s->setInertiaScrollEnabled(false);
  drag(390, -20, 5, false);  // pulls the content down past its top
  EXPECT_FLOAT_EQ(y(), -700.f);
  // The drag ended at 390 − 5 × 20 = 290, so the finger lifts where it was and the release adds no
  // movement.
  up({200, 290});
  frames(30);
  EXPECT_FLOAT_EQ(y(), -700.f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "bounceTop"), 0);
}

TEST_F(ScrollViewTest, PulledPastTheEdgeItFollowsAtHalfSpeedAndBouncesBack) {
  view_s->setInertiaScrollEnabled(false);
  down({200, 250});
  move({200, 240});
  EXPECT_FLOAT_EQ(y(), -705.f) << "10 points of finger past the edge";
  // Another 90 points of finger give 45 of content. Going back 50 then returns 25, so the offset
  // depends on where the finger is and not on its path.
  move({200, 150});
  EXPECT_FLOAT_EQ(y(), -750.f);
  move({200, 200});
  EXPECT_FLOAT_EQ(y(), -725.f) << "half speed on the way back too";
  up({200, 200});
  EXPECT_TRUE(view_s->isAutoScrolling());
  frames(9);
  EXPECT_GT(y(), -725.f);
  EXPECT_LT(y(), -700.f);
  frames(9);  // BOUNCE_BACK_DURATION
  EXPECT_FLOAT_EQ(y(), -700.f);
  // The bounce back is an automatic scroll but reports no "autoEnded", unlike a timed scroll, and
  // "ended" comes after the bounce has been reported.
  EXPECT_EQ(events, (std::vector<std::string>{"began", "bounceTop", "ended"}));
}

TEST_F(ScrollViewTest, ReachingTheBottomIsReportedOnce) {
  view_s->setInertiaScrollEnabled(false);
  // 95 percent leaves 35 points to the bottom, so the second step of 20 crosses the edge and the
  // remaining steps pull past it. The edge is still reported a single time.
  view_s->jumpToPercentVertical(95);
  drag(200, 20, 5);
  frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"began", "toBottom", "bounceBottom", "ended"}));
}

TEST_F(ScrollViewTest, FlickGlidesOnSlowingDownAndStops) {
  view_s->jumpToPercentVertical(50);
  drag(150, 10, 5);  // 10 points a frame: 600 points a second
  const float released = y();
  EXPECT_FLOAT_EQ(released, -300.f);
  EXPECT_TRUE(view_s->isInertiaScrolling());
  frames(1);
  const float step1 = y() - released;
  frames(1);
  const float step2 = y() - released - step1;
  EXPECT_NEAR(step1, 10.f, 1e-3f) << "the finger's speed";
  EXPECT_LT(step2, step1) << "slowing down";
  frames(240);
  EXPECT_FALSE(view_s->isInertiaScrolling());
  // The glide's length depends on the slowdown curve, so it is checked as a range. Even 215 points
  // from −300 leave the content at −85, short of the bottom, which is why no edge event appears in
  // the list.
  EXPECT_GT(y() - released, 190.f);
  EXPECT_LT(y() - released, 215.f);
  EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScrollViewTest, PressDuringTheGlideStopsItWhereItIs) {
  view_s->jumpToPercentVertical(50);
  drag(150, 10, 5);
  frames(5);
  const float held = y();
  // This press stays in place, so it stops the glide without starting a scroll of its own: the
  // list below holds a single "began" and "ended" pair for both touches.
  down({200, 200});
  frames(30);
  EXPECT_FLOAT_EQ(y(), held);
  up({200, 200});
  frames(30);
  EXPECT_FLOAT_EQ(y(), held);
  EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScrollViewTest, WithoutInertiaTheContentStopsAtRelease) {
  view_s->setInertiaScrollEnabled(false);
  view_s->jumpToPercentVertical(50);
  drag(150, 10, 5);
  frames(30);
  EXPECT_FLOAT_EQ(y(), -300.f);
  EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScrollViewTest, FingerThatStoppedBeforeReleaseDoesNotGlide) {
  view_s->jumpToPercentVertical(50);
  drag(150, 10, 5, false);
  frames(12);  // 0.2 s of holding still
  up({200, 200});
  frames(30);
  EXPECT_FLOAT_EQ(y(), -300.f);
}

TEST_F(ScrollViewTest, FlickPastTheEndBrakesAndBouncesBack) {
  view_s->jumpToPercentVertical(80);
  // The drag itself goes from −140 to −20 and stays inside the range. The glide that follows,
  // starting at 30 points a frame, is what crosses the bottom edge, and the view has to come back
  // to 0 by itself.
  drag(150, 30, 4);
  frames(180);
  EXPECT_FLOAT_EQ(y(), 0.f);
  EXPECT_EQ(events, (std::vector<std::string>{"began", "toBottom", "bounceBottom", "ended"}));
}

// Takes the finger for itself on request, the way a tray starts dragging an item out: sets
// the intercept flag, turns inertia off and ends the scroll gesture.
class TakingView : public ScrollView {
 public:
  static TakingView* create() {
    auto* view = new TakingView();
    view->init();
    view->autorelease();
    return view;
  }
  // Takes the finger before the base class sees the move, so that the base handler meets the flag
  // already set and does not scroll by this same move. takeNow is cleared first, which makes the
  // takeover happen once per request.
  void onTouchMoved(Touch* touch, engine::Event* event) override {
    if (takeNow) {
      takeNow = false;
      setInterceptTouch(true);
      setInertiaScrollEnabled(false);
      handleReleaseLogic(touch);
    }
    ScrollView::onTouchMoved(touch, event);
  }
  bool takeNow = false;
};

// Uses the plain UiTest fixture because the view has to be a TakingView. Two moves of 10 points
// bring the offset from −350 to −330 before the takeover, and the 90 points of finger after it
// must leave it there.
TEST_F(UiTest, InterceptFlagStopsTheContentFollowingTheFinger) {
  TakingView* view = TakingView::create();
  view->setContentSize(Size{200, 300});
  view->setInnerContainerSize(Size{200, 1000});
  view->setPosition(100.f, 100.f);
  scene_->addChild(view);
  view->jumpToPercentVertical(50);
  down({200, 150});
  move({200, 160});
  move({200, 170});
  const float before = view->getInnerContainerPosition().y;
  EXPECT_FLOAT_EQ(before, -330.f);
  view->takeNow = true;
  move({200, 220});
  move({200, 260});
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, before);
  EXPECT_TRUE(view->isInterceptTouch());
  up({200, 260});
  frames(30);
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, before) << "no glide, no bounce";
  EXPECT_FALSE(view->isInterceptTouch()) << "cleared when the touch ends";
  // Inertia is still off from the takeover, so the 10 points checked below come from the finger
  // alone.
  down({200, 150});
  move({200, 160});
  up({200, 160});
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, before + 10.f)
      << "the next touch scrolls again";
}

TEST_F(ScrollViewTest, SecondFingerNeitherMovesNorStopsTheFirst) {
  view_s->setInertiaScrollEnabled(false);
  view_s->jumpToPercentVertical(50);
  down({200, 150});
  move({200, 170});
  down2({250, 150});
  // 100 points of travel, far past the threshold, so a view that listened to this finger would
  // show it clearly. Lifting it must not end the first finger's gesture either, hence the further
  // move to −320.
  move2({250, 250});
  EXPECT_FLOAT_EQ(y(), -330.f);
  up2({250, 250});
  move({200, 180});
  EXPECT_FLOAT_EQ(y(), -320.f);
  up({200, 180});
}

TEST_F(ScrollViewTest, ChildWidgetPressBecomesAScrollPastTheThreshold) {
  Widget* button = Widget::create();
  button->setAnchorPoint(Vec2::ZERO);
  button->setContentSize(Size{200, 100});
  // With the content at −700 the button covers world y 300..400, so the press at 350 lands on it.
  button->setPosition(0.f, 900.f);  // the top 100 points of the content
  button->setTouchEnabled(true);
  view_s->addChild(button);
  TouchLog log;
  log.watch(button, "button");

  down({200, 350});
  move({200, 355});  // under the threshold: still a press
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_FLOAT_EQ(y(), -700.f);
  up({200, 355});
  EXPECT_EQ(log.count("button:click"), 1u);

  down({200, 350});
  move({200, 380});
  EXPECT_FALSE(button->isHighlighted()) << "the view took the finger";
  EXPECT_FLOAT_EQ(y(), -670.f);
  // The content has followed the finger, so the button is under it again at release. The press
  // must still not turn into a click, because the view has already taken this touch.
  move({200, 340});  // back over the button
  up({200, 340});
  EXPECT_EQ(log.count("button:click"), 1u) << "no second click";
  EXPECT_EQ(log.count("button:ended"), 2u);
  EXPECT_FALSE(view_s->isInterceptTouch());
}

TEST_F(ScrollViewTest, ScrollBarShowsTheShownShareAndHidesAfterItsTime) {
  ScrollViewBar* bar = view_s->getVerticalScrollBar();
  view_s->setScrollBarPositionFromCorner(Vec2{5, 10});
  view_s->setScrollBarWidth(6);
  view_s->setScrollBarAutoHideTime(0.5f);
  EXPECT_FALSE(bar->isVisible()) << "auto-hide: hidden until something moves";
  EXPECT_FALSE(view_s->getHorizontalScrollBar()->isVisible());
  view_s->setInertiaScrollEnabled(false);
  drag(150, 10, 2);
  EXPECT_TRUE(bar->isVisible());
  // The track is 300 − 2 × 10 = 280 long and the view shows 300 of 1000 points, so the bar takes
  // 84. Its centre lies half its width, 3, inside the 5-point margin, at x 192.
  EXPECT_FLOAT_EQ(bar->getLength(), 280.f * 300.f / 1000.f);
  EXPECT_FLOAT_EQ(bar->getPositionX(), 200.f - 5.f - 3.f);
  // Scrolled 20 of 700 points: the bar has gone 20/700 of its free way down.
  EXPECT_NEAR(bar->getPositionY() + bar->getLength(), 290.f - 20.f / 700.f * (280.f - 84.f), 1e-3f);
  frames(30);  // resting 0.5 s
  EXPECT_TRUE(bar->isVisible());
  // The bar starts to fade when the hide time is over, so it is still visible at 30 frames and
  // needs these few more to disappear.
  frames(13);  // past the fade
  EXPECT_FALSE(bar->isVisible());
  view_s->jumpToBottom();
  EXPECT_FALSE(bar->isVisible()) << "jumps do not show the bar";
}

TEST_F(ScrollViewTest, ScrollBarWithAHugeHideTimeNeverHides) {
  view_s->setScrollBarAutoHideTime(2147483648.f);
  view_s->setScrollBarOpacity(127);
  view_s->setScrollBarColor(Color3B::WHITE);
  drag(150, 10, 2);
  // Ten seconds at rest, far longer than the fade takes with an ordinary hide time.
  frames(600);
  EXPECT_TRUE(view_s->getVerticalScrollBar()->isVisible());
  EXPECT_EQ(view_s->getVerticalScrollBar()->getOpacity(), 127);
  EXPECT_EQ(view_s->getVerticalScrollBar()->getColor(), Color3B::WHITE);
  view_s->setScrollBarEnabled(false);
  EXPECT_FALSE(view_s->getVerticalScrollBar()->isVisible());
}

// Resizing holds the content's top edge, y plus height, and then clamps. From 0 with 1000 high the
// top is at 1000, so 1200 high gives y −200. Shrinking to 500 would put y at 500, above the range
// −200..0, and it is brought to 0.
TEST_F(ScrollViewTest, GrowingContentKeepsItsTopAndShrinkingContentStaysInRange) {
  view_s->jumpToPercentVertical(100);  // y 0
  view_s->setInnerContainerSize(Size{200, 1200});
  EXPECT_FLOAT_EQ(y(), -200.f) << "the top stays 700 points above the view's top";
  view_s->setInnerContainerSize(Size{200, 500});
  EXPECT_FLOAT_EQ(y(), 0.f) << "brought back into range";
  view_s->setInnerContainerSize(Size{50, 100});
  EXPECT_EQ(view_s->getInnerContainerSize(), Size(200, 300)) << "never smaller than the view";
}

TEST_F(ScrollViewTest, HorizontalViewScrollsSidewaysOnly) {
  view_s->setDirection(ScrollView::Direction::HORIZONTAL);
  view_s->setInnerContainerSize(Size{800, 300});
  view_s->setInertiaScrollEnabled(false);
  EXPECT_EQ(view_s->getInnerContainerPosition(), Vec2(0, 0));
  down({250, 200});
  move({230, 210});
  move({150, 250});
  up({150, 250});
  // Just the sideways travel counts, 150 − 250 = −100, and the 50 points upwards are dropped.
  // Percent runs the other way from the vertical case: 0 is x 0 and 100 is 300 more than the
  // view's width to the left, at −600.
  EXPECT_EQ(view_s->getInnerContainerPosition(), Vec2(-100, 0));
  view_s->jumpToPercentHorizontal(100);
  EXPECT_FLOAT_EQ(view_s->getInnerContainerPosition().x, -600.f);
  EXPECT_NEAR(view_s->getScrolledPercentHorizontal(), 100.f, 1e-4f);
}

}  // namespace
}  // namespace engine::ui::test

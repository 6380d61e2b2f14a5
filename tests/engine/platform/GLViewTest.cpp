/*
 * Checks how GLView relates window pixels to design points and how it turns raw finger events into
 * numbered touches. Two table-driven tests pass a frame size, a design size and a policy through
 * makeView and compare scales, view port and converted points with worked figures. The input tests
 * attach a listener to the view's dispatcher, push fingers in by pixel and read back what the
 * listener stored in seen_. Pixels count down from the top edge while design points count up from
 * the bottom, so the expected y values are flipped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"

namespace engine {
namespace {

// Callers create an AutoreleasePool first. Being declared earlier, it is destroyed after the
// returned reference, so the view is let go by its RefPtr before the pool drains.
RefPtr<GLView> makeView(const Size& frame, const Size& design, ResolutionPolicy policy) {
  RefPtr<GLView> view = GLView::create("view", frame);
  view->setDesignResolutionSize(design.width, design.height, policy);
  return view;
}

// One row of the table: the window and the requested design go in, the other values are what the
// view must report. expectedDesign differs from design where a policy lets one side follow the
// window's shape.
struct ResolutionCase {
  // Also becomes part of the test's name, so it must be unique within the table and hold only
  // letters, digits or underscores.
  const char* name;
  Size frame;
  Size design;
  ResolutionPolicy policy;
  Size expectedDesign;
  float scaleX;
  float scaleY;
  Rect viewPort;
};

// googletest finds PrintTo through the namespace of its argument, so it has to stay beside the
// struct; without it a failing case would be shown as raw bytes.
void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class Resolution : public testing::TestWithParam<ResolutionCase> {};

TEST_P(Resolution, DesignSizeScalesAndViewPortFollowThePolicy) {
  AutoreleasePool pool;
  const ResolutionCase& c = GetParam();
  RefPtr<GLView> view = makeView(c.frame, c.design, c.policy);
  EXPECT_EQ(view->getDesignResolutionSize(), c.expectedDesign);
  // Scales such as 750 / 720 have no exact float form, so they are compared with a tolerance of a
  // few units in the last place.
  EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
  EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
  EXPECT_EQ(view->getViewPortRect(), c.viewPort);
  // None of the policies in the table crops the design, so the visible area is the whole design
  // and starts at the origin.
  EXPECT_EQ(view->getVisibleSize(), c.expectedDesign);
  EXPECT_EQ(view->getVisibleOrigin(), Vec2(0.f, 0.f));
}

// FIXED_WIDTH takes the scale from the width, 1080 / 720 = 1.5, and the design height follows,
// 1920 / 1.5 = 1280. FIXED_HEIGHT does the reverse: 1920 / 1280 = 1.5 and 1440 / 1.5 = 960.
// EXACT_FIT scales each axis alone: 1200 / 960 = 1.25 and 1920 / 1280 = 1.5. SHOW_ALL takes the
// smaller of 1440 / 720 = 2 and 1920 / 1280 = 1.5, so the picture is 1080 pixels wide and the 360
// left over become two bars of 180.
INSTANTIATE_TEST_SUITE_P(
    GLView, Resolution,
    testing::Values(ResolutionCase{"PhoneFixedWidth",
                                   {1080, 1920},
                                   {720, 1280},
                                   ResolutionPolicy::FIXED_WIDTH,
                                   {720, 1280},
                                   1.5f,
                                   1.5f,
                                   {0, 0, 1080, 1920}},
                    ResolutionCase{"TallPhoneGrowsTheDesignHeight",
                                   {720, 1560},
                                   {720, 1280},
                                   ResolutionPolicy::FIXED_WIDTH,
                                   {720, 1560},
                                   1.f,
                                   1.f,
                                   {0, 0, 720, 1560}},
                    // 2000 / (750 / 720) is 1920.0001 in float: it must not round up to 1921.
                    ResolutionCase{"FixedWidthDoesNotRoundUpFloatNoise",
                                   {750, 2000},
                                   {720, 1280},
                                   ResolutionPolicy::FIXED_WIDTH,
                                   {720, 1920},
                                   750.f / 720.f,
                                   750.f / 720.f,
                                   {0, 0, 750, 2000}},
                    ResolutionCase{"TabletExactFit",
                                   {1536, 2048},
                                   {960, 1280},
                                   ResolutionPolicy::EXACT_FIT,
                                   {960, 1280},
                                   1.6f,
                                   1.6f,
                                   {0, 0, 1536, 2048}},
                    ResolutionCase{"ExactFitStretchesEachAxis",
                                   {1200, 1920},
                                   {960, 1280},
                                   ResolutionPolicy::EXACT_FIT,
                                   {960, 1280},
                                   1.25f,
                                   1.5f,
                                   {0, 0, 1200, 1920}},
                    ResolutionCase{"FixedHeightGrowsTheDesignWidth",
                                   {1440, 1920},
                                   {720, 1280},
                                   ResolutionPolicy::FIXED_HEIGHT,
                                   {960, 1280},
                                   1.5f,
                                   1.5f,
                                   {0, 0, 1440, 1920}},
                    ResolutionCase{"ShowAllLeavesBarsAtTheSides",
                                   {1440, 1920},
                                   {720, 1280},
                                   ResolutionPolicy::SHOW_ALL,
                                   {720, 1280},
                                   1.5f,
                                   1.5f,
                                   {180, 0, 1080, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pixel, measured from the window's top left corner, and the design point it must become. The
// expected point may lie outside the design, since a pixel in a bar is converted and not clamped.
struct ConversionCase {
  const char* name;
  Size frame;
  Size design;
  ResolutionPolicy policy;
  Vec2 pixel;
  Vec2 expected;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class WindowToDesign : public testing::TestWithParam<ConversionCase> {};

TEST_P(WindowToDesign, PixelsWithYDownBecomeDesignPointsWithYUp) {
  AutoreleasePool pool;
  const ConversionCase& c = GetParam();
  RefPtr<GLView> view = makeView(c.frame, c.design, c.policy);
  const Vec2 point = view->convertWindowToDesign(c.pixel);
  // The conversion divides by the scale, so a small absolute tolerance absorbs float rounding,
  // also where the expected value is 0.
  EXPECT_NEAR(point.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(point.y, c.expected.y, 1e-3f);
}

constexpr Size kPhone{1080, 1920};
constexpr Size kPhoneDesign{720, 1280};
constexpr Size kTablet{1536, 2048};
constexpr Size kTabletDesign{960, 1280};

INSTANTIATE_TEST_SUITE_P(GLView, WindowToDesign,
                         testing::Values(ConversionCase{"PhoneTopLeft",
                                                        kPhone,
                                                        kPhoneDesign,
                                                        ResolutionPolicy::FIXED_WIDTH,
                                                        {0, 0},
                                                        {0, 1280}},
                                         ConversionCase{"PhoneTopRight",
                                                        kPhone,
                                                        kPhoneDesign,
                                                        ResolutionPolicy::FIXED_WIDTH,
                                                        {1080, 0},
                                                        {720, 1280}},
                                         ConversionCase{"PhoneBottomLeft",
                                                        kPhone,
                                                        kPhoneDesign,
                                                        ResolutionPolicy::FIXED_WIDTH,
                                                        {0, 1920},
                                                        {0, 0}},
                                         ConversionCase{"PhoneBottomRight",
                                                        kPhone,
                                                        kPhoneDesign,
                                                        ResolutionPolicy::FIXED_WIDTH,
                                                        {1080, 1920},
                                                        {720, 0}},
                                         ConversionCase{"PhoneCentre",
                                                        kPhone,
                                                        kPhoneDesign,
                                                        ResolutionPolicy::FIXED_WIDTH,
                                                        {540, 960},
                                                        {360, 640}},
                                         ConversionCase{"PhoneOffCentre",
                                                        kPhone,
                                                        kPhoneDesign,
                                                        ResolutionPolicy::FIXED_WIDTH,
                                                        {300, 450},
                                                        {200, 980}},
                                         ConversionCase{"TabletTopLeft",
                                                        kTablet,
                                                        kTabletDesign,
                                                        ResolutionPolicy::EXACT_FIT,
                                                        {0, 0},
                                                        {0, 1280}},
                                         ConversionCase{"TabletBottomRight",
                                                        kTablet,
                                                        kTabletDesign,
                                                        ResolutionPolicy::EXACT_FIT,
                                                        {1536, 2048},
                                                        {960, 0}},
                                         ConversionCase{"TabletCentre",
                                                        kTablet,
                                                        kTabletDesign,
                                                        ResolutionPolicy::EXACT_FIT,
                                                        {768, 1024},
                                                        {480, 640}},
                                         ConversionCase{"ExactFitAxesScaleApart",
                                                        {1200, 1920},
                                                        kTabletDesign,
                                                        ResolutionPolicy::EXACT_FIT,
                                                        {300, 480},
                                                        {240, 960}},
                                         ConversionCase{"ShowAllMeasuresFromTheViewPort",
                                                        {1440, 1920},
                                                        kPhoneDesign,
                                                        ResolutionPolicy::SHOW_ALL,
                                                        {180, 0},
                                                        {0, 1280}},
                                         ConversionCase{"ShowAllBarIsOutsideTheDesign",
                                                        {1440, 1920},
                                                        kPhoneDesign,
                                                        ResolutionPolicy::SHOW_ALL,
                                                        {0, 1920},
                                                        {-120, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before any design size is set the frame itself is the design at scale 1, yet y is still flipped:
// pixel row 0 of a window 600 high becomes y = 600.
TEST(GLViewSetup, WithoutADesignResolutionOnePointIsOnePixel) {
  AutoreleasePool pool;
  RefPtr<GLView> view = GLView::create("bare", Size{800, 600});
  EXPECT_EQ(view->getDesignResolutionSize(), Size(800, 600));
  EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::UNKNOWN);
  EXPECT_EQ(view->convertWindowToDesign(Vec2{10, 0}), Vec2(10, 600));
  EXPECT_FLOAT_EQ(view->getDpi(), 160.f);
  EXPECT_EQ(view->getViewName(), "bare");
}

TEST(GLViewSetup, InvalidDesignRequestsKeepTheCurrentOneAndResizeRecomputes) {
  AutoreleasePool pool;
  RefPtr<GLView> view = GLView::create("view", Size{1080, 1920});
  view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
  // A zero width and the UNKNOWN policy are both refused. Each call differs from the accepted one
  // in its policy, so the policy check below shows that neither took effect.
  view->setDesignResolutionSize(0, 1280, ResolutionPolicy::EXACT_FIT);
  view->setDesignResolutionSize(720, 1280, ResolutionPolicy::UNKNOWN);
  EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_WIDTH);
  EXPECT_FLOAT_EQ(view->getScaleX(), 1.5f);
  // The window became taller: the fixed width keeps the scale, the design height follows.
  view->setFrameSize(1080, 2340);
  // The resize starts again from the requested 720 × 1280: the scale is 1080 / 720 = 1.5 as
  // before, and the height becomes 2340 / 1.5 = 1560.
  EXPECT_EQ(view->getDesignResolutionSize(), Size(720, 1560));
  EXPECT_FLOAT_EQ(view->getScaleY(), 1.5f);
}

// Fingers injected in window pixels: the view converts them and numbers them.
class GLViewInput : public testing::Test {
 protected:
  void SetUp() override {
    view_ = GLView::create("input", kPhone);
    view_->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    dispatcher_ = new EventDispatcher();
    // A new object starts with one reference and the RefPtr has added its own. Giving up the first
    // here leaves the RefPtr as owner; doing so before the assignment would destroy the
    // dispatcher.
    dispatcher_->release();  // the RefPtr keeps the only reference
    view_->setEventDispatcher(dispatcher_);

    auto* listener = EventListenerTouchOneByOne::create();
    // The listener's lambdas hold a plain pointer to the fixture, so the dispatcher must not
    // deliver touches once the fixture is gone.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
      record("began", touch);
      return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) { record("moved", touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { record("ended", touch); };
    dispatcher_->addEventListenerWithFixedPriority(listener, 1);
  }

  struct Seen {
    std::string phase;
    int id;
    // location, previous and start are design points with y up; inView is the raw window pixel
    // with y down.
    Vec2 location, previous, start, inView;
  };
  // Copies the values out of the touch, so each record keeps the state at its own callback,
  // whatever later moves do to the touch.
  void record(const char* phase, const Touch* touch) {
    seen_.push_back({phase, touch->getId(), touch->getLocation(), touch->getPreviousLocation(),
                     touch->getStartLocation(), touch->getLocationInView()});
  }
  // Sends one finger as arrays of length one. The pixel is fixed at (0, 0) because the tests that
  // use these helpers look at ids and counts, not positions.
  void begin(std::intptr_t id) {
    const float x = 0, y = 0;
    view_->handleTouchesBegin(1, &id, &x, &y);
  }
  void end(std::intptr_t id) {
    const float x = 0, y = 0;
    view_->handleTouchesEnd(1, &id, &x, &y);
  }
  // Needs at least one record, since back() on an empty vector is undefined.
  int lastId() const { return seen_.back().id; }

  AutoreleasePool pool_;  // first member: drained after the references below are dropped
  RefPtr<GLView> view_;
  RefPtr<EventDispatcher> dispatcher_;
  std::vector<Seen> seen_;
};

TEST_F(GLViewInput, TouchesCarryDesignLocationsPreviousAndStart) {
  // At scale 1.5 on a 1280 high design the four pixels become (200, 980), (220, 960), (240, 940)
  // and (260, 920): each step of 30 pixels is 20 points, with y falling as the finger moves down
  // the screen.
  view_->touchBegin(300, 450);
  view_->touchMove(330, 480);
  view_->touchMove(360, 510);
  view_->touchEnd(390, 540);
  ASSERT_EQ(seen_.size(), 4u);
  const Seen& began = seen_[0];
  EXPECT_EQ(began.location, Vec2(200, 980));
  // A new touch has no earlier place, so its previous location equals the current one.
  EXPECT_EQ(began.previous, began.location);
  EXPECT_EQ(began.inView, Vec2(300, 450));
  const Seen& second = seen_[2];
  EXPECT_EQ(second.phase, "moved");
  EXPECT_EQ(second.location, Vec2(240, 940));
  // The previous location is that of the first move, not the start, which stays at (200, 980)
  // until the finger lifts.
  EXPECT_EQ(second.previous, Vec2(220, 960));
  EXPECT_EQ(second.start, Vec2(200, 980));
  const Seen& ended = seen_[3];
  EXPECT_EQ(ended.phase, "ended");
  EXPECT_EQ(ended.location, Vec2(260, 920));
  EXPECT_EQ(ended.start, Vec2(200, 980));
  EXPECT_EQ(view_->getActiveTouchCount(), 0u);
}

TEST_F(GLViewInput, FingersTakeTheLowestFreeIdFromZero) {
  // For a finger going up, expectedId is the id its ended record must carry, which is the one it
  // was given when it went down.
  struct Step {
    bool down;
    std::intptr_t platformId;
    int expectedId;
  };
  // Platform ids are arbitrary (SDL finger ids); touch ids are small and reused.
  const std::vector<Step> steps = {
      {true, 5001, 0},  {true, 5002, 1},  {true, 5003, 2}, {false, 5001, 0}, {true, 5004, 0},
      {false, 5002, 1}, {false, 5004, 0}, {true, 5005, 0}, {true, 5006, 1},
  };
  // After three fingers hold 0, 1 and 2, lifting 5001 frees 0 and 5004 takes it. Later 1 and 0 are
  // freed in that order, yet 5005 gets 0 and 5006 gets 1: the lowest free id wins, not the one
  // freed first or last.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Step& step = steps[i];
    step.down ? begin(step.platformId) : end(step.platformId);
    EXPECT_EQ(lastId(), step.expectedId);
  }
  // Platform ids 5003, 5005 and 5006 are still down, holding 2, 0 and 1.
  EXPECT_EQ(view_->getActiveTouchCount(), 3u);
}

TEST_F(GLViewInput, UnknownOrRepeatedFingersAreIgnored) {
  begin(1);
  begin(1);  // a repeated down keeps the first touch
  const float x = 5, y = 5;
  const std::intptr_t unknown = 99;
  // A move or lift for an id that never went down must neither create a touch nor reach the
  // listener.
  view_->handleTouchesMove(1, &unknown, &x, &y);
  view_->handleTouchesEnd(1, &unknown, &x, &y);
  // The only record is the first down; the repeated one neither reported a second began nor used
  // up another id.
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(view_->getActiveTouchCount(), 1u);
}

}  // namespace
}  // namespace engine

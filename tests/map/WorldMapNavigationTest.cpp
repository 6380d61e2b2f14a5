#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "data/GameConfiguration.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "map/WorldMap.h"
#include "quillox/base/QXDirector.h"
#include "quillox/utils/QXSystemUtils.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

using engine::Vec2;

// A 2048 × 2048 map on the phone's 720 × 1280 window (one design point per pixel, 160 dpi, so
// the slop is 7 points), no content files, and a wall clock the test moves by hand.
class WorldMapNavigationTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    makePhoneView();
    QXSystemUtils::setTimeSource([this]() -> std::optional<QXSystemUtils::TimeValue> {
      const auto micros = static_cast<long long>(std::llround(now_ * 1e6));
      return QXSystemUtils::TimeValue{micros / 1000000, micros % 1000000};
    });
    QXDirector::init();
    GameConfiguration::getInstance()->parse(R"({"world_map_width":2048,"world_map_height":2048})");
    scene_ = engine::Scene::create();
    map_ = WorldMap::create();
    ASSERT_NE(map_, nullptr);
    scene_->addChild(map_);
    map_->setOnScrollBeginListener([this] { ++scrollBegins_; });
    engine::Director::getInstance()->runWithScene(scene_);
    step();
  }

  // Frames of 1/60 s, with the wall clock following.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      now_ += kFrame;
      step();
    }
  }
  void advanceClock(double seconds) { now_ += seconds; }

  // Finger `id` in design points (y up); the view's frame is the design area, y down.
  void down(std::intptr_t id, Vec2 p) { view_->handleTouchesBegin(1, &id, &p.x, yDown(p)); }
  void move(std::intptr_t id, Vec2 p) { view_->handleTouchesMove(1, &id, &p.x, yDown(p)); }
  void up(std::intptr_t id, Vec2 p) { view_->handleTouchesEnd(1, &id, &p.x, yDown(p)); }
  const float* yDown(const Vec2& p) {
    flipped_ = 1280.f - p.y;
    return &flipped_;
  }
  void tap(Vec2 p) {
    down(0, p);
    advanceClock(0.05);
    up(0, p);
  }
  // Stops the automatic pan and puts the map where the test wants it.
  void place(Vec2 position, float scale) {
    map_->stopAllActions();
    map_->setScale(scale);
    map_->setPosition(position);
  }
  void expectInBounds() {
    const Vec2 p = map_->getPosition();
    const Vec2 min = map_->getMinPosition();
    const Vec2 max = map_->getMaxPosition();
    EXPECT_GE(p.x, min.x - 0.01f);
    EXPECT_LE(p.x, max.x + 0.01f);
    EXPECT_GE(p.y, min.y - 0.01f);
    EXPECT_LE(p.y, max.y + 0.01f);
  }

  double now_ = 1000.0;
  float flipped_ = 0.f;
  engine::Scene* scene_ = nullptr;
  WorldMap* map_ = nullptr;
  int scrollBegins_ = 0;
};

// ---- bounds ---------------------------------------------------------------------------------

struct ClampCase {
  std::string name;
  engine::Size mapSize;
  float scale;
  Vec2 asked;
  Vec2 expected;
};

class WorldMapClampTest : public WorldMapNavigationTest,
                          public testing::WithParamInterface<ClampCase> {};

TEST_P(WorldMapClampTest, KeepsTheWindowCovered) {
  const ClampCase& c = GetParam();
  map_->stopAllActions();
  map_->setContentSize(c.mapSize);
  map_->setScale(c.scale);
  map_->moveMap(c.asked);
  EXPECT_NEAR(map_->getPosition().x, c.expected.x, 0.01f);
  EXPECT_NEAR(map_->getPosition().y, c.expected.y, 0.01f);
  // The two-argument form agrees with the one for the scale in force.
  const Vec2 direct = map_->getValidMapPosition(c.asked, c.scale);
  EXPECT_NEAR(direct.x, c.expected.x, 0.01f);
  EXPECT_NEAR(direct.y, c.expected.y, 0.01f);
}

// At scale s the centre of a W × H map may go from (720 − sW/2, 1280 − sH/2) to (sW/2, sH/2).
INSTANTIATE_TEST_SUITE_P(
    EveryEdgeAndScale, WorldMapClampTest,
    testing::Values(ClampCase{"InsideUntouched", {2048, 2048}, 1.f, {500, 600}, {500, 600}},
                    ClampCase{"LeftEdgeAtOne", {2048, 2048}, 1.f, {5000, 600}, {1024, 600}},
                    ClampCase{"RightEdgeAtOne", {2048, 2048}, 1.f, {-5000, 600}, {-304, 600}},
                    ClampCase{"BottomEdgeAtOne", {2048, 2048}, 1.f, {500, 5000}, {500, 1024}},
                    ClampCase{"TopEdgeAtOne", {2048, 2048}, 1.f, {500, -5000}, {500, 256}},
                    ClampCase{"CornerAtSmallest",
                              {2048, 2048},
                              0.79f,
                              {-9999, -9999},
                              {720 - 808.96f, 1280 - 808.96f}},
                    ClampCase{
                        "CornerAtLargest", {2048, 2048}, 3.16f, {9999, 9999}, {3235.84f, 3235.84f}},
                    ClampCase{"OppositeCornerAtLargest",
                              {2048, 2048},
                              3.16f,
                              {-9999, -9999},
                              {720 - 3235.84f, 1280 - 3235.84f}},
                    // A map lower than the window: the minimum wins, so it rests against the top.
                    ClampCase{"LowerThanTheWindow", {2048, 1000}, 1.f, {500, 500}, {500, 780}},
                    ClampCase{"NarrowerThanTheWindow", {600, 2048}, 1.f, {0, 600}, {420, 600}},
                    // A map without a configured size never moves off the minimum.
                    ClampCase{"NoSizeAtAll", {0, 0}, 1.f, {100, 100}, {720, 1280}}),
    [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

TEST_F(WorldMapNavigationTest, ScaleIsClampedToItsRange) {
  EXPECT_FLOAT_EQ(WorldMap::getValidMapScale(0.1f), 0.79f);
  EXPECT_FLOAT_EQ(WorldMap::getValidMapScale(2.f), 2.f);
  EXPECT_FLOAT_EQ(WorldMap::getValidMapScale(99.f), 3.16f);
}

// ---- pan and glide --------------------------------------------------------------------------

TEST_F(WorldMapNavigationTest, AFlickGlidesWithFrictionAndStops) {
  place({300, 600}, 1.f);
  down(0, {400, 600});
  move(0, {420, 600});
  move(0, {450, 604});  // the last step, (30, 4), is the glide's speed
  up(0, {450, 604});
  EXPECT_FLOAT_EQ(map_->getPosition().x, 300.f + 20.f + 30.f);
  EXPECT_FLOAT_EQ(map_->getPosition().y, 604.f);
  EXPECT_TRUE(map_->isScheduled(WorldMap::KEY_GLIDE_X));
  EXPECT_TRUE(map_->isScheduled(WorldMap::KEY_GLIDE_Y));

  // Each frame moves by the speed, then takes a tenth off it, until it is 1 point or less.
  float x = 350.f, vx = 30.f, y = 604.f, vy = 4.f;
  int frameCount = 0;
  while (map_->isScheduled(WorldMap::KEY_GLIDE_X) && frameCount < 200) {
    frames(1);
    ++frameCount;
    x += vx;
    vx *= 0.9f;
    if (std::fabs(vy) > 1.f) {
      y += vy;
      vy *= 0.9f;
    }
    EXPECT_NEAR(map_->getPosition().x, x, 0.01f) << "frame " << frameCount;
    EXPECT_NEAR(map_->getPosition().y, y, 0.01f) << "frame " << frameCount;
  }
  // 30 × 0.9^n ≤ 1 first for n = 33.
  EXPECT_EQ(frameCount, 33);
  EXPECT_FALSE(map_->isScheduled(WorldMap::KEY_GLIDE_Y));
  frames(5);
  EXPECT_NEAR(map_->getPosition().x, x, 0.01f);
}

TEST_F(WorldMapNavigationTest, AGlideStopsAtTheBoundAndAnAxisOnItsBoundDoesNotGlide) {
  // Dragged hard left onto the left bound (x = 1024), with a vertical component.
  place({1000, 600}, 1.f);
  down(0, {300, 600});
  move(0, {320, 600});
  move(0, {400, 620});
  up(0, {400, 620});
  EXPECT_FLOAT_EQ(map_->getPosition().x, 1024.f);
  EXPECT_FALSE(map_->isScheduled(WorldMap::KEY_GLIDE_X));
  EXPECT_TRUE(map_->isScheduled(WorldMap::KEY_GLIDE_Y));
  frames(60);
  EXPECT_FLOAT_EQ(map_->getPosition().x, 1024.f);
  EXPECT_GT(map_->getPosition().y, 620.f);
  expectInBounds();

  // A glide that runs into a bound ends there.
  place({900, 600}, 1.f);
  down(0, {300, 600});
  move(0, {320, 600});
  move(0, {380, 600});
  up(0, {380, 600});
  frames(60);
  EXPECT_FLOAT_EQ(map_->getPosition().x, 1024.f);
  EXPECT_FALSE(map_->isScheduled(WorldMap::KEY_GLIDE_X));
}

TEST_F(WorldMapNavigationTest, APressDuringTheGlideStopsItWhereItIs) {
  place({300, 600}, 1.f);
  down(0, {400, 600});
  move(0, {420, 600});
  move(0, {460, 600});
  up(0, {460, 600});
  frames(3);
  const Vec2 stopped = map_->getPosition();
  down(0, {100, 100});
  frames(10);
  EXPECT_EQ(map_->getPosition(), stopped);
  EXPECT_FALSE(map_->isScheduled(WorldMap::KEY_GLIDE_X));
  up(0, {100, 100});
  frames(10);
  EXPECT_EQ(map_->getPosition(), stopped);
}

TEST_F(WorldMapNavigationTest, JittersWithinTheSlopMoveNothingAndStillTap) {
  place({300, 600}, 1.f);
  down(0, {400, 600});
  move(0, {404, 603});  // 5 points: under 7/160 inch
  EXPECT_EQ(map_->getPosition(), (Vec2{300, 600}));
  EXPECT_EQ(map_->getScrollVelocity(), Vec2::ZERO);
  advanceClock(0.05);
  up(0, {404, 603});
  EXPECT_EQ(map_->getDoubleTapInfo().count, 1);
  frames(5);
  EXPECT_EQ(map_->getPosition(), (Vec2{300, 600}));
}

TEST_F(WorldMapNavigationTest, AFlickFasterThanAFrameStaysInBounds) {
  place({300, 600}, 1.f);
  down(0, {10, 600});
  move(0, {710, 1270});
  up(0, {710, 1270});
  expectInBounds();
  frames(120);
  expectInBounds();
}

// ---- pinch ----------------------------------------------------------------------------------

TEST_F(WorldMapNavigationTest, APinchKeepsTheMapPointUnderTheMidpoint) {
  place({360, 640}, 1.5f);
  const Vec2 a{250, 700}, b{450, 600};
  const Vec2 mid = (a + b) * 0.5f;
  const Vec2 mapPoint = map_->convertToNodeSpace(mid);
  down(0, a);
  down(1, b);
  // Spread apart in small steps, both fingers in each move event: the engine hands the two
  // to the map one after the other, and the pair must count once.
  const Vec2 spread{10.f, -5.f};
  for (int i = 1; i <= 5; ++i) {
    std::intptr_t ids[2] = {0, 1};
    const Vec2 na = a - spread * static_cast<float>(i), nb = b + spread * static_cast<float>(i);
    float xs[2] = {na.x, nb.x};
    float ys[2] = {1280.f - na.y, 1280.f - nb.y};
    view_->handleTouchesMove(2, ids, xs, ys);
  }
  const Vec2 a2 = a - spread * 5.f, b2 = b + spread * 5.f;
  EXPECT_NEAR(map_->getScale(), 1.5f * a2.distance(b2) / a.distance(b), 0.001f);
  const Vec2 onScreen = map_->convertToWorldSpace(mapPoint);
  EXPECT_NEAR(onScreen.x, mid.x, 0.05f);
  EXPECT_NEAR(onScreen.y, mid.y, 0.05f);
  expectInBounds();

  // Fingers moving one at a time scale by the change of their distance, step by step.
  const float before = map_->getScale();
  move(1, b2 + Vec2{30, 0});
  move(0, a2 - Vec2{30, 0});
  const float ratio = (a2 - Vec2{30, 0}).distance(b2 + Vec2{30, 0}) / a2.distance(b2);
  EXPECT_NEAR(map_->getScale(), before * ratio, 0.001f);
  expectInBounds();
}

TEST_F(WorldMapNavigationTest, TheMouseWheelZoomsAboutThePointer) {
  place({360, 640}, 1.f);
  // Window pixel (200, 500) is design point (200, 780).
  const Vec2 pointer{200, 780};
  const Vec2 mapPoint = map_->convertToNodeSpace(pointer);
  view_->handleMouseWheel(200.f, 500.f, 3);
  EXPECT_NEAR(map_->getScale(), std::pow(1.1f, 3.f), 0.001f);
  Vec2 onScreen = map_->convertToWorldSpace(mapPoint);
  EXPECT_NEAR(onScreen.x, pointer.x, 0.05f);
  EXPECT_NEAR(onScreen.y, pointer.y, 0.05f);
  view_->handleMouseWheel(200.f, 500.f, -2);
  EXPECT_NEAR(map_->getScale(), 1.1f, 0.001f);
  onScreen = map_->convertToWorldSpace(mapPoint);
  EXPECT_NEAR(onScreen.x, pointer.x, 0.05f);
  EXPECT_NEAR(onScreen.y, pointer.y, 0.05f);
  // The wheel leaves no finger behind, arms no glide and starts no tap.
  EXPECT_EQ(map_->getTrackedTouchCount(), 0u);
  EXPECT_FALSE(map_->isScheduled(WorldMap::KEY_GLIDE_X));
  EXPECT_EQ(map_->getDoubleTapInfo().count, 0);
  EXPECT_EQ(scrollBegins_, 2);
}

TEST_F(WorldMapNavigationTest, PinchingStopsAtTheLimitsAndChangesNothingThere) {
  place({360, 640}, 3.f);
  down(0, {300, 640});
  down(1, {400, 640});
  move(1, {700, 640});
  EXPECT_FLOAT_EQ(map_->getScale(), 3.16f);
  expectInBounds();
  const Vec2 atLimit = map_->getPosition();
  move(1, {710, 640});
  EXPECT_FLOAT_EQ(map_->getScale(), 3.16f);
  EXPECT_EQ(map_->getPosition(), atLimit);

  move(1, {301, 640});
  EXPECT_FLOAT_EQ(map_->getScale(), 0.79f);
  expectInBounds();
  up(1, {301, 640});
  up(0, {300, 640});
}

TEST_F(WorldMapNavigationTest, BothFingersOnOnePointChangeNothing) {
  place({360, 640}, 1.f);
  down(0, {300, 640});
  down(1, {300, 640});
  move(1, {300, 640});
  EXPECT_FLOAT_EQ(map_->getScale(), 1.f);
  EXPECT_EQ(map_->getPosition(), (Vec2{360, 640}));
  // Leaving the point from zero distance is an unbounded spread: the largest scale.
  move(1, {340, 640});
  EXPECT_FLOAT_EQ(map_->getScale(), 3.16f);
  expectInBounds();
}

TEST_F(WorldMapNavigationTest, AThirdFingerIsIgnoredAndTheLastFingerPansAgain) {
  place({360, 640}, 1.f);
  down(0, {200, 640});
  down(1, {400, 640});
  down(2, {600, 300});
  EXPECT_EQ(map_->getTrackedTouchCount(), 2u);
  move(2, {100, 100});
  EXPECT_FLOAT_EQ(map_->getScale(), 1.f);
  up(2, {100, 100});
  up(1, {400, 640});
  EXPECT_EQ(map_->getTrackedTouchCount(), 1u);
  // The remaining finger pans (its start is far enough away already).
  move(0, {220, 650});
  EXPECT_EQ(map_->getPosition(), (Vec2{380, 650}));
  up(0, {220, 650});
  EXPECT_EQ(map_->getTrackedTouchCount(), 0u);
  EXPECT_EQ(map_->getDoubleTapInfo().count, 0);
}

// ---- double tap -----------------------------------------------------------------------------

TEST_F(WorldMapNavigationTest, DoubleTapsStepTheScaleAndWrapAround) {
  place({360, 640}, 1.f);
  const float expected[] = {1.79f, 2.58f, 3.16f, 0.79f, 1.58f};
  for (float scale : expected) {
    tap({300, 700});
    advanceClock(0.1);
    tap({310, 690});
    // The zoom swallows every touch until it has settled.
    EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
    frames(8);
    EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
    EXPECT_NEAR(map_->getScale(), scale, 0.0001f);
    expectInBounds();
    advanceClock(1.0);
  }
}

TEST_F(WorldMapNavigationTest, ADoubleTapZoomsAroundTheMidpointOfItsTaps) {
  place({360, 640}, 1.f);
  const Vec2 mid{305, 695};
  const Vec2 mapPoint = map_->convertToNodeSpace(mid);
  tap({300, 700});
  advanceClock(0.1);
  tap({310, 690});
  frames(8);
  const Vec2 onScreen = map_->convertToWorldSpace(mapPoint);
  EXPECT_NEAR(onScreen.x, mid.x, 0.05f);
  EXPECT_NEAR(onScreen.y, mid.y, 0.05f);
}

TEST_F(WorldMapNavigationTest, SlowOrLateTapsAreNoDoubleTap) {
  place({360, 640}, 1.f);
  // Second press later than 0.24 s after the first release: it starts a new sequence.
  tap({300, 700});
  advanceClock(0.3);
  tap({300, 700});
  frames(8);
  EXPECT_FLOAT_EQ(map_->getScale(), 1.f);
  EXPECT_EQ(map_->getDoubleTapInfo().count, 1);

  // A press held longer than 0.12 s is no tap.
  advanceClock(1.0);
  tap({300, 700});
  advanceClock(0.1);
  down(0, {300, 700});
  advanceClock(0.2);
  up(0, {300, 700});
  frames(8);
  EXPECT_FLOAT_EQ(map_->getScale(), 1.f);
  EXPECT_EQ(map_->getDoubleTapInfo().count, 0);

  // A second finger between the taps resets the sequence.
  advanceClock(1.0);
  tap({300, 700});
  advanceClock(0.05);
  down(0, {300, 700});
  down(1, {400, 700});
  up(1, {400, 700});
  up(0, {300, 700});
  frames(8);
  EXPECT_FLOAT_EQ(map_->getScale(), 1.f);
}

// ---- automatic pan --------------------------------------------------------------------------

TEST_F(WorldMapNavigationTest, TheAutomaticPanRunsUntilTheFirstPress) {
  EXPECT_EQ(map_->getNumberOfRunningActionsByTag(WorldMap::ACTION_INTRO_PAN), 1u);
  const float y = map_->getPosition().y;
  int introFrames = 0;
  while (map_->getNumberOfRunningActionsByTag(WorldMap::ACTION_INTRO_PAN) > 0 &&
         introFrames < 400) {
    frames(1);
    ++introFrames;
  }
  // 4.5 s, after which the map's right edge meets the window's right edge.
  EXPECT_NEAR(introFrames, 270, 2);
  EXPECT_NEAR(map_->getPosition().x, 720.f - 1024.f, 0.01f);
  // Then the endless pan: 9 s to the left edge, 9 s back.
  EXPECT_EQ(map_->getNumberOfRunningActionsByTag(WorldMap::ACTION_IDLE_PAN), 1u);
  frames(270);
  EXPECT_NEAR(map_->getPosition().x, (1024.f - 304.f) / 2.f, 4.f);
  frames(270);
  EXPECT_NEAR(map_->getPosition().x, 1024.f, 4.f);
  frames(540);
  EXPECT_NEAR(map_->getPosition().x, -304.f, 4.f);
  EXPECT_FLOAT_EQ(map_->getPosition().y, y);

  EXPECT_EQ(scrollBegins_, 0);
  down(0, {360, 640});
  EXPECT_EQ(scrollBegins_, 1);
  up(0, {360, 640});
  const Vec2 stopped = map_->getPosition();
  frames(600);
  EXPECT_EQ(map_->getPosition(), stopped);
  EXPECT_EQ(map_->getNumberOfRunningActions(), 0u);
  // Every first finger tells the owner; second fingers do not.
  advanceClock(1.0);
  down(0, {360, 640});
  down(1, {460, 640});
  EXPECT_EQ(scrollBegins_, 2);
}

// ---- touches shared with a marker -----------------------------------------------------------

class WorldMapSharedTouchTest : public WorldMapNavigationTest {
 protected:
  void SetUp() override {
    WorldMapNavigationTest::SetUp();
    place({360, 640}, 1.f);
    // A stand-in marker: a touch-enabled widget on the content layer at the window centre.
    marker_ = engine::ui::Widget::create();
    marker_->setContentSize({68, 68});
    marker_->setAnchorPoint({0.5f, 0.5f});
    marker_->setTouchEnabled(true);
    marker_->setPosition(map_->getContentLayer()->convertToNodeSpace({360, 640}));
    marker_->setClickCallback([this](engine::Ref*) { ++clicks_; });
    map_->getContentLayer()->addChild(marker_);
    frames(1);
  }
  engine::ui::Widget* marker_ = nullptr;
  int clicks_ = 0;
};

TEST_F(WorldMapSharedTouchTest, ADragStartingOnAMarkerPansAndDoesNotOpenIt) {
  down(0, {360, 640});
  EXPECT_EQ(scrollBegins_, 1);
  move(0, {364, 642});  // inside the slop: nothing yet
  EXPECT_EQ(map_->getPosition(), (Vec2{360, 640}));
  move(0, {380, 640});
  move(0, {400, 650});
  // Only the steps after the slop count: (16, -2) and (20, 10).
  EXPECT_EQ(map_->getPosition(), (Vec2{396, 648}));
  up(0, {400, 650});
  EXPECT_EQ(clicks_, 0);
  // It flicked: the map glides as after any drag.
  EXPECT_TRUE(map_->isScheduled(WorldMap::KEY_GLIDE_X));
}

TEST_F(WorldMapSharedTouchTest, ATapOnAMarkerClicksItAndCountsAsATap) {
  tap({362, 641});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(map_->getDoubleTapInfo().count, 1);
  EXPECT_EQ(map_->getPosition(), (Vec2{360, 640}));
  // A small wobble inside the slop is still a click.
  advanceClock(1.0);
  down(0, {360, 640});
  move(0, {364, 642});
  advanceClock(0.05);
  up(0, {364, 642});
  EXPECT_EQ(clicks_, 2);
}

TEST_F(WorldMapSharedTouchTest, ASecondFingerPinchesWhileTheFirstIsOnAMarker) {
  down(0, {360, 640});
  down(1, {560, 640});
  EXPECT_EQ(map_->getTrackedTouchCount(), 2u);
  move(1, {660, 640});
  EXPECT_GT(map_->getScale(), 1.f);
  up(1, {660, 640});
  up(0, {360, 640});
  EXPECT_EQ(map_->getTrackedTouchCount(), 0u);
  expectInBounds();
}

}  // namespace
}  // namespace tessaroam::test

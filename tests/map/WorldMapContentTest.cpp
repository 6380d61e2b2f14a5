#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileSystem.h"
#include "map/WorldMap.h"
#include "quillox/base/QXDirector.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

using engine::SkeletonAnimation;
using engine::Vec2;

// The generated content, optionally with a decoration file of the test's own in front of it.
class WorldMapContentTest : public AppTest {
 protected:
  std::string resourceDir() const override { return TESSAROAM_RESOURCE_DIR; }

  void SetUp() override {
    AppTest::SetUp();
    makePhoneView();
    QXDirector::init();
    GameConfiguration::getInstance()->parse(R"({"world_map_width":2048,"world_map_height":2048})");
  }

  // Writes content/data/world_map_deco.json into a folder searched before the real content.
  void useDecoration(const std::string& json) {
    const auto dir = dir_ / "deco";
    std::filesystem::create_directories(dir / "content" / "data");
    std::ofstream(dir / "content" / "data" / "world_map_deco.json") << json;
    engine::FileSystem::getInstance()->addSearchPath(dir.string(), true);
  }

  void start() {
    Database::getInstance()->init();
    scene_ = engine::Scene::create();
    map_ = WorldMap::create();
    ASSERT_NE(map_, nullptr);
    scene_->addChild(map_);
    engine::Director::getInstance()->runWithScene(scene_);
    step();
  }

  static int started(const engine::Vector<SkeletonAnimation*>& nodes) {
    int count = 0;
    for (SkeletonAnimation* node : nodes)
      if (node->getCurrent(0)) ++count;
    return count;
  }

  engine::Scene* scene_ = nullptr;
  WorldMap* map_ = nullptr;
};

TEST_F(WorldMapContentTest, EighteenWavesAndTenCloudsStayAlive) {
  start();
  ASSERT_EQ(map_->getWaves().size(), 18u);
  EXPECT_EQ(map_->getClouds().size(), 5u);
  // No two waves on one place, no two clouds in one lane, clouds above the waves.
  auto distinct = [](const engine::Vector<SkeletonAnimation*>& nodes, bool byLane) {
    std::set<std::pair<float, float>> seen;
    for (SkeletonAnimation* node : nodes)
      seen.insert({byLane ? 0.f : node->getPosition().x, node->getPosition().y});
    return seen.size() == nodes.size();
  };
  EXPECT_TRUE(distinct(map_->getWaves(), false));
  EXPECT_TRUE(distinct(map_->getClouds(), true));
  for (SkeletonAnimation* cloud : map_->getClouds()) {
    EXPECT_EQ(cloud->getLocalZOrder(), 1);
    EXPECT_EQ(cloud->getParent(), map_->getContentLayer());
  }

  // Everything has started within 5 s (a wave may have finished already); a cloud crosses in
  // 50 s and the second five join at 25 s.
  std::vector<engine::RefPtr<SkeletonAnimation>> firstWaves;
  for (SkeletonAnimation* wave : map_->getWaves()) firstWaves.emplace_back(wave);
  step(6 * 60);
  for (const auto& wave : firstWaves)
    EXPECT_TRUE(wave->getCurrent(0) != nullptr || wave->getParent() == nullptr);
  EXPECT_EQ(started(map_->getClouds()), 5);
  step(20 * 60);
  EXPECT_EQ(map_->getClouds().size(), 10u);
  EXPECT_TRUE(distinct(map_->getClouds(), true));
  // Waves finish and are replaced, clouds arrive and are replaced: the numbers hold.
  step(90 * 60);
  EXPECT_EQ(map_->getWaves().size(), 18u);
  EXPECT_EQ(map_->getClouds().size(), 10u);
  EXPECT_EQ(map_->getContentLayer()->getChildrenCount(), 2u + 18u + 10u);
}

TEST_F(WorldMapContentTest, WavesAndCloudsOffTheScreenAreHidden) {
  start();
  step(6 * 60);
  map_->stopAllActions();
  auto onScreen = [this](SkeletonAnimation* node, const engine::Size& box) {
    const Vec2 centre = node->getParent()->convertToWorldSpace(node->getPosition());
    const engine::Size size = box * map_->getScale();
    const engine::Rect r{centre - Vec2{size.width / 2.f, size.height / 2.f}, size};
    return r.intersectsRect({Vec2::ZERO, engine::Size{720.f, 1280.f}});
  };
  for (float scale : {0.79f, 3.16f}) {
    map_->setScale(scale);
    map_->moveMap({360.f, 640.f});
    step();
    int judged = 0;
    for (SkeletonAnimation* wave : map_->getWaves()) {
      if (!wave->getCurrent(0)) continue;
      ++judged;
      EXPECT_EQ(wave->isVisible(), onScreen(wave, WorldMap::WAVE_BOX)) << "scale " << scale;
    }
    for (SkeletonAnimation* cloud : map_->getClouds())
      EXPECT_EQ(cloud->isVisible(), onScreen(cloud, WorldMap::CLOUD_BOX)) << "scale " << scale;
    EXPECT_GT(judged, 0);
  }
}

TEST_F(WorldMapContentTest, AWaitingWaveStaysHiddenWhereverTheMapIs) {
  start();
  // Zoomed out, most places are on screen; the visibility update leaves waiting ones alone.
  map_->stopAllActions();
  map_->setScale(0.79f);
  map_->moveMap({360.f, 640.f});
  step();
  int waiting = 0;
  for (SkeletonAnimation* wave : map_->getWaves()) {
    if (wave->getCurrent(0)) continue;
    ++waiting;
    EXPECT_FALSE(wave->isVisible());
  }
  // Start delays of 1 to 5 s out of 0 to 5: with 18 waves some wait.
  EXPECT_GT(waiting, 0);
}

TEST_F(WorldMapContentTest, ScarceDecorationLimitsWavesAndClouds) {
  // Three wave places, and two of the three cloud places share a lane.
  useDecoration(
      R"({"cloud_position_y":[300,300,900],"wave_position":[[100,100],[300,300],[500,500]]})");
  start();
  EXPECT_EQ(map_->getWaves().size(), 3u);
  EXPECT_EQ(map_->getClouds().size(), 2u);
  step(30 * 60);
  EXPECT_EQ(map_->getClouds().size(), 2u);
  step(60 * 60);
  EXPECT_EQ(map_->getWaves().size(), 3u);
  EXPECT_EQ(map_->getClouds().size(), 2u);
}

TEST_F(WorldMapContentTest, NoDecorationAndNoSizeStillGiveASteadyMap) {
  useDecoration("not json");
  GameConfiguration::getInstance()->parse("{}");
  start();
  EXPECT_TRUE(map_->getWaves().empty());
  EXPECT_TRUE(map_->getClouds().empty());
  step(30 * 60);
  EXPECT_EQ(map_->getPosition(), map_->getValidMapPosition(map_->getPosition()));
}

}  // namespace
}  // namespace tessaroam::test

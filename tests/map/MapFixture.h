#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ContentManager.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/User.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/TutorialHelper.h"
#include "host/desktop/SecurityHost.h"
#include "map/WorldMap.h"
#include "map/WorldMapPuzzle.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/PluginBridge.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {

// The generated content (pictures, the encrypted puzzle file) and real progress in a scratch
// store, on a 720 × 1280 phone with a running scene. Puzzles are picked by kind from the
// database, never by id, so the content may grow or move.
class MapTest : public AppTest {
 protected:
  std::string resourceDir() const override { return TESSAROAM_RESOURCE_DIR; }

  void SetUp() override {
    AppTest::SetUp();
    quillox::PluginBridge::getInstance().registerHost(
        quillox::plugin_class::SECURITY, std::make_shared<host::desktop::SecurityHost>());
    makePhoneView();
    QXDirector::init();
    GameConfiguration::getInstance()->parse(
        R"({"world_map_width":2048,"world_map_height":2048,)"
        R"("puzzle_map_content_width":480,"puzzle_map_content_height":600})");
    ContentManager::getInstance()->init();
    User::getInstance()->init();
    User::getInstance()->setTutorialCompleted(true);
    scene_ = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene_);
    step();
  }

  void TearDown() override {
    TutorialHelper::destroyInstance();
    AppTest::TearDown();
  }

  static std::vector<PuzzleData> puzzlesOf(PuzzleWorldMapType type) {
    std::vector<PuzzleData> found;
    for (const PuzzleData& p : Database::getPuzzles())
      if (p.worldMapType == type) found.push_back(p);
    return found;
  }
  // The video-unlock puzzle that needs the most videos.
  static PuzzleData costliestVideoPuzzle() {
    PuzzleData best;
    for (const PuzzleData& p : puzzlesOf(PuzzleWorldMapType::VIEW_ADS))
      if (p.unlockCost > best.unlockCost) best = p;
    return best;
  }

  WorldMap* makeMap() {
    map_ = WorldMap::create();
    scene_->addChild(map_);
    step();
    return map_;
  }
  WorldMapPuzzle* marker(const std::string& id) const {
    for (WorldMapPuzzle* m : map_->getPuzzles())
      if (m->getData().puzzleId == id) return m;
    return nullptr;
  }
  // Puts the marker at the window centre at the map's current scale, in bounds or not.
  void bringToCentre(WorldMapPuzzle* m) {
    map_->stopAllActions();
    const engine::Vec2 world = m->getParent()->convertToWorldSpace(m->getPosition());
    map_->setPosition(map_->getPosition() + engine::Vec2{360.f, 640.f} - world);
    step();
  }
  engine::Vec2 centreOf(const engine::Node* node) const {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }
  std::size_t events(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& call : analytics_->getCalls("logEvent"))
      if (!call.args.empty() && std::get<std::string>(call.args[0]) == name) ++n;
    return n;
  }

  engine::Scene* scene_ = nullptr;
  WorldMap* map_ = nullptr;
};

}  // namespace tessaroam::test

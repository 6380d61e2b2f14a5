#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "app/SceneManager.h"
#include "data/ContentManager.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/JigsawPuzzleView.h"
#include "game/PuzzleListCell.h"
#include "game/PuzzleListView.h"
#include "game/PuzzleTile.h"
#include "game/TutorialHelper.h"
#include "host/desktop/SecurityHost.h"
#include "quillox/base/QXDirector.h"
#include "quillox/ui/QXNodeUtils.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {

// A scene with nothing of its own, for the view to be opened in.
class PlayScene : public BaseScene {
 public:
  static PlayScene* create() { return engine::createRef<PlayScene>(); }
};

// A puzzle view in a running scene on a 720 × 1280 phone, with the generated content (the
// pictures, the encrypted puzzle file) and real progress in a scratch store. Input goes in as
// real touches at the view, in window pixels, and the frames are stepped by hand.
class PuzzleViewTest : public AppTest {
 protected:
  std::string resourceDir() const override { return TESSAROAM_RESOURCE_DIR; }

  void SetUp() override {
    AppTest::SetUp();
    quillox::PluginBridge::getInstance().registerHost(
        quillox::plugin_class::SECURITY, std::make_shared<host::desktop::SecurityHost>());
    makePhoneView();
    GameConfiguration::getInstance()->parse(
        R"({"puzzle_map_content_width": 480, "puzzle_map_content_height": 600})");
    ContentManager::getInstance()->init();
    User::getInstance()->init();
    // The tutorial has its own tests; elsewhere it would swallow the touches.
    User::getInstance()->setTutorialCompleted(true);
    // Through the scene manager, as the game runs its scenes: popups go to its scene.
    SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return PlayScene::create(); });
    scene_ = SceneManager::getScene();
    step();
  }

  void TearDown() override {
    JigsawPuzzleView::setInterstitialHook({});
    TutorialHelper::destroyInstance();
    view_ = nullptr;
    scene_ = nullptr;
    AppTest::TearDown();
    // The board's pictures and the programs that drew them stay cached otherwise, and would
    // count as objects that outlive the next suite's director.
    engine::TextureCache::destroyInstance();
    engine::ShaderCache::destroyInstance();
    engine::PoolManager::getInstance().currentPool()->clear();
  }

  // Opens the puzzle and waits until the first 0.7 s (touch blocker, pop-ins) are over.
  JigsawPuzzleView* open(const std::string& id, PuzzleDifficulty difficulty, int frames = 60) {
    return openData(Database::getPuzzle(id), difficulty, frames);
  }
  JigsawPuzzleView* openData(const PuzzleData& data, PuzzleDifficulty difficulty, int frames = 60) {
    puzzle_ = JigsawPuzzleView::create(data, difficulty);
    if (!puzzle_) return nullptr;
    puzzle_->setOnCloseListener([this](bool cleared) { closes_.push_back(cleared); });
    scene_->addChild(puzzle_.get(), 1000);
    step(frames);
    return puzzle_.get();
  }

  // ---- input in design points (y up); the view maps them 1:1 onto its window -----------------
  engine::Vec2 win(const engine::Vec2& p) const { return {p.x, 1280.f - p.y}; }
  void down(const engine::Vec2& p) {
    view_->touchBegin(win(p).x, win(p).y);
    step();
  }
  void move(const engine::Vec2& p) {
    view_->touchMove(win(p).x, win(p).y);
    step();
  }
  void up(const engine::Vec2& p) {
    view_->touchEnd(win(p).x, win(p).y);
    step();
  }
  // A finger that goes down at `from`, travels to `to` in a few moves, and lifts there.
  void drag(const engine::Vec2& from, const engine::Vec2& to, int moves = 8) {
    down(from);
    for (int i = 1; i <= moves; ++i) move(from + (to - from) * (static_cast<float>(i) / moves));
    up(to);
  }

  // ---- the board and the tray ------------------------------------------------------------------
  std::vector<PuzzleTile*> tiles() const { return puzzle_->getTiles(); }
  PuzzleTile* tile(int number) const {
    for (PuzzleTile* t : tiles())
      if (t->getTileNumber() == number) return t;
    return nullptr;
  }
  PuzzleTile* firstTile(bool filled) const {
    for (PuzzleTile* t : tiles())
      if (t->isEmptyTile() != filled) return t;
    return nullptr;
  }
  PuzzleListView* tray() const { return puzzle_->getPuzzleListView(); }
  std::vector<int> trayPieces() const {
    std::vector<int> pieces;
    for (PuzzleListCell* cell : tray()->getCells()) pieces.push_back(cell->getTileNumber());
    return pieces;
  }
  static engine::Vec2 centre(engine::Node* node) {
    return QXNodeUtils::getBoundingBoxInWorld(node, 1.f, 1.f).getCenter();
  }
  // Where to put a finger on a tray cell so that the piece, lifted 30 points above it, lands
  // with its centre on the given point.
  engine::Vec2 fingerFor(const engine::Vec2& target, PuzzleListCell* cell) const {
    return {target.x,
            target.y - cell->getImage()->getContentSize().height / 2.f - PuzzleListView::DRAG_LIFT};
  }
  // Takes a tray cell out and lets it go with the piece centred on `target`.
  void dropFromTray(PuzzleListCell* cell, const engine::Vec2& target) {
    const engine::Vec2 start = centre(cell);
    down(start);
    move(start + engine::Vec2{0.f, 60.f});
    move(start + engine::Vec2{0.f, 120.f});
    const engine::Vec2 finger = fingerFor(target, cell);
    move((start + finger) * 0.5f);
    move(finger);
    up(finger);
  }

  // Every piece is somewhere exactly once: on the board (also while it is dragged) or in the
  // tray.
  void expectEveryPieceOnce() const {
    std::vector<int> pieces = trayPieces();
    for (PuzzleTile* t : tiles())
      if (!t->isEmptyTile()) pieces.push_back(t->getCurrentTileNumber());
    std::sort(pieces.begin(), pieces.end());
    std::vector<int> all(tiles().size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i) + 1;
    EXPECT_EQ(pieces, all);
  }

  std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const auto& call : analytics_->getCalls("logEvent"))
      if (!call.args.empty()) names.push_back(std::get<std::string>(call.args[0]));
    return names;
  }
  std::size_t countEvent(const std::string& name) const {
    const auto all = events();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), name));
  }

  engine::RefPtr<engine::Scene> scene_;
  engine::RefPtr<JigsawPuzzleView> puzzle_;
  std::vector<bool> closes_;
};

}  // namespace tessaroam::test

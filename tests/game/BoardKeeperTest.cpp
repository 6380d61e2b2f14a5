#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Database.h"
#include "data/KeptBoardStore.h"
#include "data/User.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "game/BoardKeeper.h"
#include "quillox/ui/QXNodeUtils.h"
#include "tests/game/PuzzleViewFixture.h"

namespace tessaroam::test {
namespace {

using D = PuzzleDifficulty;

// p01 is 3 cells across and 4 down: 12 pieces.
constexpr const char* SMALL = "p01";

class BoardKeeperTest : public PuzzleViewTest {
 protected:
  // The boards must reach a file, so that a restart has something to read.
  void SetUp() override {
    PuzzleViewTest::SetUp();
    std::filesystem::create_directories(
        std::filesystem::path(engine::KeyValueStore::getInstance()->getPath()).parent_path());
    restartStore();
    ASSERT_TRUE(engine::KeyValueStore::getInstance()->isPersistent());
    User::getInstance()->setTutorialCompleted(true);
  }

  // Opens the puzzle the way the map does, with its kept board if it has one.
  JigsawPuzzleView* openKept(const std::string& id, D difficulty, int frames = 60) {
    return openKeptData(Database::getPuzzle(id), difficulty, frames);
  }
  JigsawPuzzleView* openKeptData(const PuzzleData& data, D difficulty, int frames = 60) {
    puzzle_ = BoardKeeper::createView(data, difficulty);
    if (!puzzle_) return nullptr;
    puzzle_->setOnCloseListener([this](bool cleared) { closes_.push_back(cleared); });
    scene_->addChild(puzzle_.get(), 1000);
    step(frames);
    return puzzle_.get();
  }
  // The pause popup's way back to the map.
  void leave() {
    puzzle_->onClose(false);
    step();
  }
  KeptBoard board() const { return BoardKeeper::capture(puzzle_.get()); }
  bool resumed() const {
    const BoardKeeper* keeper = BoardKeeper::getKeeper(puzzle_.get());
    return keeper && keeper->isResumed();
  }
  static bool kept(D difficulty) { return KeptBoardStore::has(SMALL, difficulty); }
  static std::optional<KeptBoard> stored(D difficulty) {
    return KeptBoardStore::load(Database::getPuzzle(SMALL), difficulty);
  }

  // Two tray pieces onto the first empty cells (whatever belongs there), one board piece out
  // to the tray: the board and the tray order both differ from any deal.
  void playAFewMoves() {
    dropFromTray(tray()->getCells().back(), centre(firstTile(false)));
    dropFromTray(tray()->getCells().front(), centre(firstTile(false)));
    PuzzleTile* placed = firstTile(true);
    const engine::Vec2 from = centre(placed);
    drag(from, {from.x, 140.f});  // down onto the tray strip: off the board
    step(10);
  }

  // What ending and starting the game does to the progress: the store closes and opens again.
  void restartStore() {
    const std::string path = engine::KeyValueStore::getInstance()->getPath();
    engine::KeyValueStore::destroyInstance();
    engine::KeyValueStore::setInstancePath(path);
  }
};

TEST_F(BoardKeeperTest, ABoardLeftForTheMapComesBackCellByCellAndInTrayOrder) {
  ASSERT_NE(openKept(SMALL, D::NORMAL), nullptr);
  EXPECT_FALSE(kept(D::NORMAL)) << "a board nobody touched is not kept";
  playAFewMoves();
  const KeptBoard left = board();
  EXPECT_EQ(stored(D::NORMAL), left) << "kept as soon as the pieces landed";
  leave();

  ASSERT_NE(openKept(SMALL, D::NORMAL), nullptr);
  EXPECT_TRUE(resumed());
  EXPECT_EQ(board(), left);
  for (PuzzleTile* t : tiles()) EXPECT_EQ(t->isVisible(), !t->isEmptyTile()) << t->getTileNumber();
  expectEveryPieceOnce();
  engine::ValueMap info;
  puzzle_->addDumpInfo(info);
  EXPECT_TRUE(info["resumed"].asBool());
  EXPECT_EQ(info["keptShare"].asInt(), left.getPlacedPercent());

  // Play goes on from there, and that is what is kept next.
  dropFromTray(tray()->getCells().front(), centre(firstTile(false)));
  EXPECT_NE(board(), left);
  EXPECT_EQ(stored(D::NORMAL), board());
}

TEST_F(BoardKeeperTest, TheBoardSurvivesARestart) {
  ASSERT_NE(openKept(SMALL, D::EASY), nullptr);
  playAFewMoves();
  const KeptBoard left = board();
  puzzle_->removeFromParent();
  puzzle_ = nullptr;
  step();
  restartStore();
  ASSERT_NE(openKept(SMALL, D::EASY), nullptr);
  EXPECT_TRUE(resumed());
  EXPECT_EQ(board(), left);
}

TEST_F(BoardKeeperTest, RetryDiscardsTheKeptBoardAndKeepsTheNewDealOnceItChanges) {
  ASSERT_NE(openKept(SMALL, D::NORMAL), nullptr);
  playAFewMoves();
  ASSERT_TRUE(kept(D::NORMAL));
  puzzle_->onRetry();
  step();
  EXPECT_FALSE(kept(D::NORMAL));
  EXPECT_FALSE(resumed());
  dropFromTray(tray()->getCells().front(), centre(firstTile(false)));
  EXPECT_EQ(stored(D::NORMAL), board());
}

TEST_F(BoardKeeperTest, AClearDiscardsTheKeptBoardAndTheNextOpeningIsFresh) {
  ASSERT_NE(openKept(SMALL, D::HARD), nullptr);
  playAFewMoves();
  leave();
  ASSERT_NE(openKept(SMALL, D::HARD), nullptr);
  ASSERT_TRUE(resumed());
  // A piece on a wrong cell goes back to the tray first; then every tray piece to its cell.
  for (PuzzleTile* t : tiles())
    if (!t->isEmptyTile() && !t->isCorrect()) {
      const engine::Vec2 from = centre(t);
      drag(from, {from.x, 140.f});
      step(10);
    }
  while (!tray()->getCells().empty()) {
    PuzzleListCell* cell = tray()->getCells().front();
    dropFromTray(cell, centre(tile(cell->getTileNumber())));
  }
  ASSERT_EQ(puzzle_->getState(), JigsawPuzzleView::State::CLEARED);
  step();
  EXPECT_FALSE(kept(D::HARD));
  leave();
  ASSERT_NE(openKept(SMALL, D::HARD), nullptr);
  EXPECT_FALSE(resumed());
  EXPECT_EQ(trayPieces().size(), 12u);
}

TEST_F(BoardKeeperTest, ThreeDifficultiesOfOnePuzzleKeepThreeBoards) {
  std::vector<KeptBoard> left;
  for (D difficulty : {D::EASY, D::NORMAL, D::HARD}) {
    ASSERT_NE(openKept(SMALL, difficulty), nullptr);
    playAFewMoves();
    left.push_back(board());
    leave();
  }
  restartStore();
  int i = 0;
  for (D difficulty : {D::EASY, D::NORMAL, D::HARD}) {
    ASSERT_NE(openKept(SMALL, difficulty), nullptr);
    EXPECT_TRUE(resumed());
    EXPECT_EQ(board(), left[static_cast<std::size_t>(i++)]);
    leave();
  }
}

struct ContentChange {
  const char* name;
  int rows;
  int columns;
};

class BoardKeeperContentTest : public BoardKeeperTest,
                               public testing::WithParamInterface<ContentChange> {};

// A content update that changes the puzzle's grid: the kept board is dropped, the puzzle is
// dealt afresh and plays as usual.
TEST_P(BoardKeeperContentTest, AGridChangedInTheContentDropsTheKeptBoard) {
  ASSERT_NE(openKept(SMALL, D::NORMAL), nullptr);
  playAFewMoves();
  leave();
  ASSERT_TRUE(kept(D::NORMAL));

  PuzzleData changed = Database::getPuzzle(SMALL);
  changed.rows = GetParam().rows;
  changed.columns = GetParam().columns;
  ASSERT_NE(openKeptData(changed, D::NORMAL), nullptr);
  EXPECT_FALSE(resumed());
  EXPECT_FALSE(kept(D::NORMAL));
  const int count = changed.rows * changed.columns;
  EXPECT_EQ(tiles().size(), static_cast<std::size_t>(count));
  EXPECT_EQ(trayPieces().size(),
            static_cast<std::size_t>(JigsawPuzzleView::getEmptyTileCount(count, D::NORMAL)));
  expectEveryPieceOnce();
}

INSTANTIATE_TEST_SUITE_P(Changes, BoardKeeperContentTest,
                         testing::Values(ContentChange{"turned", 4, 3},
                                         ContentChange{"fewerCells", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pieces and tray as a content update left them: stored boards whose pieces do not add up.
TEST_F(BoardKeeperTest, ABoardWhosePiecesDoNotAddUpIsDealtAfresh) {
  const PuzzleData data = Database::getPuzzle(SMALL);
  KeptBoard bad{SMALL, D::EASY, data.rows, data.columns, std::vector<int>(12, 0), {}};
  for (int n = 1; n <= 12; ++n) bad.tray.push_back(n);
  bad.tray.back() = 1;  // piece 1 twice, piece 12 nowhere
  ASSERT_TRUE(KeptBoardStore::save(bad));
  ASSERT_NE(openKept(SMALL, D::EASY), nullptr);
  EXPECT_FALSE(resumed());
  EXPECT_FALSE(kept(D::EASY));
  EXPECT_EQ(trayPieces().size(), 4u);
  expectEveryPieceOnce();
}

// Tile groups changed so that a kept board counts as solved: nothing to come back to.
TEST_F(BoardKeeperTest, ABoardTheTileGroupsNowCallSolvedIsDealtAfresh) {
  PuzzleData data = Database::getPuzzle(SMALL);
  KeptBoard swapped{SMALL, D::EASY, data.rows, data.columns, {}, {}};
  for (int n = 1; n <= 12; ++n) swapped.cells.push_back(n);
  std::swap(swapped.cells[0], swapped.cells[1]);  // full, and wrong while 1 and 2 differ
  ASSERT_TRUE(KeptBoardStore::save(swapped));

  ASSERT_NE(openKeptData(data, D::EASY), nullptr);
  EXPECT_TRUE(resumed());
  EXPECT_EQ(puzzle_->getState(), JigsawPuzzleView::State::INCORRECT) << "full but wrong";
  EXPECT_FALSE(tray()->isVisible());
  leave();

  data.tileGroups = {{1, 2}};
  ASSERT_NE(openKeptData(data, D::EASY), nullptr);
  EXPECT_FALSE(resumed());
  EXPECT_EQ(puzzle_->getState(), JigsawPuzzleView::State::PLAYING);
  EXPECT_EQ(trayPieces().size(), 4u);
}

TEST_F(BoardKeeperTest, TheTutorialIsNotShownOverAResumedBoard) {
  ASSERT_NE(openKept(SMALL, D::EASY), nullptr);
  playAFewMoves();
  leave();
  User::getInstance()->setTutorialCompleted(false);
  ASSERT_NE(openKept(SMALL, D::EASY, 90), nullptr);
  EXPECT_TRUE(resumed());
  EXPECT_EQ(puzzle_->getChildByTag(JigsawPuzzleView::TAG_TUTORIAL), nullptr);
  EXPECT_FALSE(TutorialHelper::isInitialized());
}

// Going to the background or closing must not wait for the next frame: the frame loop stops.
TEST_F(BoardKeeperTest, TheBackgroundAndTheGamesEndSaveWithoutAFrame) {
  ASSERT_NE(openKept(SMALL, D::HARD), nullptr);
  auto moveOnePiece = [this] {
    PuzzleListCell* cell = tray()->getCells().front();
    const int piece = cell->getTileNumber();
    ASSERT_TRUE(puzzle_->onDroppedTile(piece,
                                       QXNodeUtils::getBoundingBoxInWorld(tile(piece), 1.f, 1.f),
                                       [this, cell](int) { tray()->removeCell(cell); }));
  };
  moveOnePiece();
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
      QXDirector::EVENT_ENTER_BACKGROUND);
  EXPECT_EQ(stored(D::HARD), board());

  moveOnePiece();
  BoardKeeper::saveAll();
  EXPECT_EQ(stored(D::HARD), board());
}

}  // namespace
}  // namespace tessaroam::test

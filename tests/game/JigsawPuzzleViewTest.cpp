/*
 * Plays whole puzzles in a real JigsawPuzzleView with simulated touches and a counted number of
 * frames, 60 to the second, so every delay is exact. A typical test opens a puzzle, drags pieces
 * between board and tray, then checks the cells, the view's state, the recorded clear and the
 * logged events. Puzzle data, earlier clears and the advert hook have to be in place before the
 * view is opened. A tile's own number names its cell and stays fixed, while its current number
 * names the piece lying there. After moves, the tests check that every piece still exists exactly
 * once.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/User.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Widget.h"
#include "tests/game/PuzzleViewFixture.h"

namespace tessaroam::test {
namespace {

// p01 is 3 cells across and 4 down: 12 pieces of 160 × 150 points.
constexpr const char* SMALL = "p01";

// The number of cells a difficulty leaves empty on the 12-piece board: one third, two thirds or
// all of them.
struct Deal {
  PuzzleDifficulty difficulty;
  std::size_t empty;
};

class PuzzleDeal : public PuzzleViewTest, public testing::WithParamInterface<Deal> {};

// Pieces that are not dealt to the tray must already lie on their own cells. The tray is compared
// with the empty cells as a set, because its order is free.
TEST_P(PuzzleDeal, LeavesTheDifficultysShareEmptyAndDealsExactlyThoseToTheTray) {
  ASSERT_NE(open(SMALL, GetParam().difficulty), nullptr);
  std::set<int> empty;
  for (PuzzleTile* t : tiles()) {
    EXPECT_EQ(t->isVisible(), !t->isEmptyTile()) << t->getTileNumber();
    if (t->isEmptyTile())
      empty.insert(t->getTileNumber());
    else
      EXPECT_EQ(t->getCurrentTileNumber(), t->getTileNumber());
  }
  EXPECT_EQ(empty.size(), GetParam().empty);
  const std::vector<int> pieces = trayPieces();
  EXPECT_EQ(std::set<int>(pieces.begin(), pieces.end()), empty);
  // The set comparison would hide a piece dealt twice, so the plain count is checked as well.
  EXPECT_EQ(pieces.size(), empty.size());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, PuzzleDeal,
                         testing::Values(Deal{PuzzleDifficulty::EASY, 4},
                                         Deal{PuzzleDifficulty::NORMAL, 8},
                                         Deal{PuzzleDifficulty::HARD, 12}),
                         [](const auto& info) {
                           // The test framework accepts only letters, digits and underscores here,
                           // and each name must be unique within the suite.
                           return std::string(
                               JigsawPuzzleView::getDifficultyName(info.param.difficulty));
                         });

// World y grows upwards, so the top row has the largest y. Three columns of 160 and four rows of
// 150 make a board of 480 × 600 around (360, 618), which puts its edges at x 120 and 600 and y 318
// and 918.
TEST_F(PuzzleViewTest, LaysTheBoardOutWithTileOneAtTheTopLeft) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::HARD), nullptr);
  const engine::Rect board = QXNodeUtils::getBoundingBoxInWorld(puzzle_->getTileMap(), 1.f, 1.f);
  EXPECT_FLOAT_EQ(board.getMidX(), 360.f);
  EXPECT_FLOAT_EQ(board.getMidY(), 640.f - 22.f);
  const engine::Rect first = QXNodeUtils::getBoundingBoxInWorld(tile(1), 1.f, 1.f);
  EXPECT_FLOAT_EQ(first.getMinX(), board.getMinX());
  EXPECT_FLOAT_EQ(first.getMaxY(), board.getMaxY());
  EXPECT_FLOAT_EQ(first.size.width, 160.f);
  EXPECT_FLOAT_EQ(first.size.height, 150.f);
  const engine::Rect last = QXNodeUtils::getBoundingBoxInWorld(tile(12), 1.f, 1.f);
  EXPECT_FLOAT_EQ(last.getMaxX(), board.getMaxX());
  EXPECT_FLOAT_EQ(last.getMinY(), board.getMinY());
}

TEST_F(PuzzleViewTest, ShowsOneStarPerDifficultyAboveEasy) {
  for (auto [difficulty, stars] :
       {std::pair{PuzzleDifficulty::EASY, 0}, std::pair{PuzzleDifficulty::NORMAL, 1},
        std::pair{PuzzleDifficulty::HARD, 2}}) {
    ASSERT_NE(open(SMALL, difficulty, 1), nullptr);
    int count = 0;
    // Stars are recognised by their picture's full path, since the view has other sprites among
    // its direct children.
    for (engine::Node* child : puzzle_->getChildren())
      if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
          sprite && sprite->getTexture() &&
          engine::FileSystem::getInstance()->fullPathForFilename(
              "images/game/game_icon_star.png") == sprite->getTexturePath())
        ++count;
    EXPECT_EQ(count, stars);
    // The view is taken out before the next round opens another one in the same scene.
    puzzle_->removeFromParent();
  }
}

TEST_F(PuzzleViewTest, RefusesToOpenAPuzzleWithAMissingPiecePicture) {
  PuzzleData data = Database::getPuzzle(SMALL);
  // Four rows of four cells ask for 16 pieces while the puzzle has 12, so 13 is the first number
  // without a picture.
  data.columns += 1;  // pieces 13 to 15 do not exist
  EXPECT_NE(JigsawPuzzleView::checkPlayable(data).find("piece 13"), std::string::npos);
  EXPECT_EQ(openData(data, PuzzleDifficulty::EASY), nullptr);
  // A grid without rows needs no pictures at all, so it has to be refused for its size.
  data.rows = 0;
  EXPECT_FALSE(JigsawPuzzleView::checkPlayable(data).empty());
}

TEST_F(PuzzleViewTest, NothingCanBeTouchedDuringTheFirstMoments) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY, 20), nullptr);
  // Together with the 20 frames of the opening this makes 40 frames.
  step(20);  // 0.67 s: the blocker is still up, most pieces are in (the last pop in at 0.7 s)
  PuzzleTile* placed = nullptr;
  for (PuzzleTile* t : tiles())
    if (!t->isEmptyTile() && t->isVisible()) placed = t;
  ASSERT_NE(placed, nullptr);
  const engine::Vec2 c = centre(placed);
  down(c);
  move(c + engine::Vec2{0.f, 80.f});
  EXPECT_FALSE(placed->isDragging());
  up(c + engine::Vec2{0.f, 80.f});
  step(10);
  // The same 80-point drag as before, so only the time that has passed can explain the different
  // result.
  down(c);
  move(c + engine::Vec2{0.f, 80.f});
  EXPECT_TRUE(placed->isDragging());
  up(c);
}

// At 160 dpi a fifth of an inch is 32 points, and the two moves lie on either side of it. The
// distance counts from where the finger went down, so the second move is 40 points and not 16.
// While the piece is in the air its tile is hidden, and letting go over the same cell shows it
// again.
TEST_F(PuzzleViewTest, ABoardPieceIsPickedUpOnlyPastAFifthOfAnInch) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  PuzzleTile* placed = firstTile(true);
  const engine::Vec2 c = centre(placed);
  // 160 dpi at one pixel per point: 0.15 inch is 24 points, 0.25 inch 40.
  down(c);
  move(c + engine::Vec2{24.f, 0.f});
  EXPECT_FALSE(placed->isDragging());
  EXPECT_TRUE(placed->isVisible());
  move(c + engine::Vec2{40.f, 0.f});
  EXPECT_TRUE(placed->isDragging());
  EXPECT_FALSE(placed->isVisible());
  up(c);
  EXPECT_FALSE(placed->isDragging());
  EXPECT_TRUE(placed->isVisible());
  expectEveryPieceOnce();

  // An empty cell takes no touch: nothing starts there.
  PuzzleTile* hole = firstTile(false);
  down(centre(hole));
  // 60 points is well past the 32 that pick up a piece, so the distance is not what keeps the cell
  // still.
  move(centre(hole) + engine::Vec2{0.f, 60.f});
  EXPECT_FALSE(hole->isDragging());
  up(centre(hole) + engine::Vec2{0.f, 60.f});
}

TEST_F(PuzzleViewTest, BoardPiecesSwapMoveAndGoBackToTheTray) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  std::vector<PuzzleTile*> filled;
  for (PuzzleTile* t : tiles())
    if (!t->isEmptyTile()) filled.push_back(t);
  ASSERT_GE(filled.size(), 3u);
  PuzzleTile* a = filled[0];
  PuzzleTile* b = filled[1];
  // The numbers are read before the first drag, because the swap changes what both tiles report.
  // Afterwards a holds pieceB, which moves on to the empty cell, and b holds pieceA, which ends up
  // in the tray.
  const int pieceA = a->getCurrentTileNumber(), pieceB = b->getCurrentTileNumber();

  drag(centre(a), centre(b));
  EXPECT_EQ(a->getCurrentTileNumber(), pieceB);
  EXPECT_EQ(b->getCurrentTileNumber(), pieceA);
  expectEveryPieceOnce();

  // Onto an empty cell: the piece moves, the source empties and hides.
  PuzzleTile* hole = firstTile(false);
  drag(centre(a), centre(hole));
  EXPECT_EQ(hole->getCurrentTileNumber(), pieceB);
  EXPECT_TRUE(a->isEmptyTile());
  EXPECT_FALSE(a->isVisible());
  expectEveryPieceOnce();

  // Out of the board: the piece joins the end of the tray.
  const std::size_t before = tray()->getCells().size();
  // The board's top edge is at y 918, so 1200 is clearly outside every cell.
  drag(centre(b), {360.f, 1200.f});
  step(10);
  EXPECT_TRUE(b->isEmptyTile());
  ASSERT_EQ(tray()->getCells().size(), before + 1);
  EXPECT_EQ(tray()->getCells().back()->getTileNumber(), pieceA);
  expectEveryPieceOnce();
}

TEST_F(PuzzleViewTest, DroppingABoardPieceOnItsOwnCellChangesNothing) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  PuzzleTile* placed = firstTile(true);
  const int piece = placed->getCurrentTileNumber();
  const engine::Vec2 c = centre(placed);
  // The drag is about 51 points long, enough to pick the piece up, yet it ends inside the same
  // cell, which reaches 80 points sideways and 75 up from its centre.
  drag(c, c + engine::Vec2{50.f, 10.f});
  EXPECT_EQ(placed->getCurrentTileNumber(), piece);
  EXPECT_TRUE(placed->isVisible());
  expectEveryPieceOnce();
}

TEST_F(PuzzleViewTest, ATrayPieceFillsAnEmptyCellOrTakesThePlaceOfWhatLayThere) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  PuzzleListCell* first = tray()->getCells().front();
  // The number is read first, because the cell leaves the tray once its piece has landed.
  const int piece = first->getTileNumber();
  PuzzleTile* hole = firstTile(false);
  const std::size_t before = tray()->getCells().size();
  dropFromTray(first, centre(hole));
  EXPECT_EQ(hole->getCurrentTileNumber(), piece);
  EXPECT_EQ(tray()->getCells().size(), before - 1);
  expectEveryPieceOnce();

  // Onto a filled cell: the piece that lay there takes the dropped one's place in the tray.
  PuzzleListCell* next = tray()->getCells().front();
  const int nextPiece = next->getTileNumber();
  PuzzleTile* filled = firstTile(true);
  const int displaced = filled->getCurrentTileNumber();
  dropFromTray(next, centre(filled));
  EXPECT_EQ(filled->getCurrentTileNumber(), nextPiece);
  EXPECT_EQ(tray()->getCells().front()->getTileNumber(), displaced);
  // The count does not change with this drop: one piece leaves the tray and another enters. On
  // EASY it goes from 4 to 3 with the first drop and stays at 3.
  EXPECT_EQ(tray()->getCells().size(), before - 1);
  expectEveryPieceOnce();
}

TEST_F(PuzzleViewTest, ATrayPieceLetGoOffTheBoardFliesBackAndStays) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  const std::vector<int> before = trayPieces();
  PuzzleListCell* first = tray()->getCells().front();
  dropFromTray(first, {360.f, 1240.f});  // over the header, far from every cell
  // This compares the order too, so the piece must be back in its old place and not at the end.
  EXPECT_EQ(trayPieces(), before);
  ASSERT_FALSE(tray()->isDragging());
  // 12 frames are 0.2 s, the time allowed for the flight home. Until then the copy is a sprite in
  // the scene at z 1000.
  step(12);
  // The copy has gone home and is gone.
  for (engine::Node* child : scene_->getChildren())
    EXPECT_FALSE(dynamic_cast<engine::Sprite*>(child) && child->getLocalZOrder() == 1000);
}

TEST_F(PuzzleViewTest, AFullWrongBoardShowsTheBannerUntilTheNextBoardDrag) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  // Every tray piece but the last goes onto its own cell; the last two missing cells are then
  // filled crosswise: the last tray piece lands on the other's cell.
  while (tray()->getCells().size() > 1) {
    PuzzleListCell* cell = tray()->getCells().front();
    dropFromTray(cell, centre(tile(cell->getTileNumber())));
  }
  // Say the last piece is 7 and the other cell is 1. Piece 7 lands on cell 1 and sends piece 1 to
  // the tray, then piece 1 fills cell 7. The board is now full with exactly two pieces exchanged,
  // so a single swap can solve it.
  PuzzleListCell* last = tray()->getCells().front();
  PuzzleTile* own = tile(last->getTileNumber());
  PuzzleTile* other = firstTile(true) == own ? tiles().back() : firstTile(true);
  dropFromTray(last, centre(other));
  // Its piece went to the tray; put it on the remaining hole (the last piece's own cell).
  ASSERT_EQ(tray()->getCells().size(), 1u);
  PuzzleListCell* displaced = tray()->getCells().front();
  dropFromTray(displaced, centre(own));
  step(15);
  EXPECT_TRUE(puzzle_->isDroppedAllTiles());
  EXPECT_EQ(puzzle_->getState(), JigsawPuzzleView::State::INCORRECT);
  engine::Node* banner = puzzle_->getChildByTag(JigsawPuzzleView::TAG_INCORRECT_BANNER);
  ASSERT_NE(banner, nullptr);
  EXPECT_FLOAT_EQ(banner->getPositionY(), 201.f);

  // A swap that fixes it clears the puzzle, the banner goes with the first drag.
  drag(centre(own), centre(other));
  EXPECT_EQ(puzzle_->getChildByTag(JigsawPuzzleView::TAG_INCORRECT_BANNER), nullptr);
  EXPECT_EQ(puzzle_->getState(), JigsawPuzzleView::State::CLEARED);
}

TEST_F(PuzzleViewTest, TheLastCorrectPieceClearsAndRecordsTheDifficulty) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::HARD), nullptr);
  // Each round reads the front of the tray again, since the cell just used is gone. The loop ends
  // because every target cell is still empty: nothing comes back to the tray, and it shrinks by
  // one each time.
  while (!tray()->getCells().empty()) {
    PuzzleListCell* cell = tray()->getCells().front();
    dropFromTray(cell, centre(tile(cell->getTileNumber())));
  }
  EXPECT_EQ(puzzle_->getState(), JigsawPuzzleView::State::CLEARED);
  EXPECT_FALSE(tray()->isVisible());
  EXPECT_EQ(User::getInstance()->getPuzzleStatus(SMALL).clearDifficulty, PuzzleDifficulty::HARD);
  // With no earlier clear of this puzzle, both events are logged. A repeated clear logs only the
  // second one.
  EXPECT_EQ(countEvent("new_puzzle_clear"), 1u);
  EXPECT_EQ(countEvent("puzzle_clear"), 1u);
  EXPECT_EQ(puzzle_->getChildByTag(JigsawPuzzleView::TAG_PAUSE_BUTTON), nullptr);

  // The board no longer reacts.
  PuzzleTile* any = tiles().front();
  down(centre(any));
  move(centre(any) + engine::Vec2{0.f, 80.f});
  EXPECT_FALSE(any->isDragging());
  up(centre(any) + engine::Vec2{0.f, 80.f});

  // The good-job button arrives 1.7 s after the solving drop and closes with true.
  auto* goodJob = dynamic_cast<engine::ui::Widget*>(puzzle_->getChildByName("goodjob"));
  ASSERT_NE(goodJob, nullptr);
  // 90 frames are 1.5 s, just short of the button's arrival, and the next 30 bring it to 2 s. A
  // tap before that must not close the view.
  step(90);
  EXPECT_FALSE(goodJob->isTouchEnabled());
  step(30);
  EXPECT_TRUE(goodJob->isTouchEnabled());
  EXPECT_FLOAT_EQ(goodJob->getPositionY(), 201.f);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
  tapDesign(centre(goodJob));
  step();
  // Comparing the whole list also proves that the listener was called only once.
  EXPECT_EQ(closes_, std::vector<bool>{true});
  EXPECT_EQ(puzzle_->getParent(), nullptr);
}

TEST_F(PuzzleViewTest, AClearOnAGroupCellCountsAndALaterEasierClearReplacesTheRecord) {
  // This earlier clear has to be recorded before the view opens. It is the reason why
  // new_puzzle_clear stays at 0 below while puzzle_clear is still counted.
  User::getInstance()->clearPuzzle(SMALL, PuzzleDifficulty::HARD);
  PuzzleData data = Database::getPuzzle(SMALL);
  data.tileGroups = {{1, 2}};
  ASSERT_NE(openData(data, PuzzleDifficulty::HARD), nullptr);
  while (!tray()->getCells().empty()) {
    PuzzleListCell* cell = tray()->getCells().front();
    const int n = cell->getTileNumber();
    // Pieces 1 and 2 look alike: each goes onto the other's cell.
    const int target = n == 1 ? 2 : n == 2 ? 1 : n;
    dropFromTray(cell, centre(tile(target)));
  }
  EXPECT_EQ(tile(1)->getCurrentTileNumber(), 2);
  EXPECT_EQ(puzzle_->getState(), JigsawPuzzleView::State::CLEARED);
  EXPECT_EQ(countEvent("new_puzzle_clear"), 0u);
  EXPECT_EQ(countEvent("puzzle_clear"), 1u);
  EXPECT_EQ(User::getInstance()->getPuzzleStatus(SMALL).clearDifficulty, PuzzleDifficulty::HARD);

  puzzle_->removeFromParent();
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  while (!tray()->getCells().empty()) {
    PuzzleListCell* cell = tray()->getCells().front();
    dropFromTray(cell, centre(tile(cell->getTileNumber())));
  }
  // The record holds the latest clear and not the hardest: HARD gives way to EASY.
  EXPECT_EQ(User::getInstance()->getPuzzleStatus(SMALL).clearDifficulty, PuzzleDifficulty::EASY);
}

TEST_F(PuzzleViewTest, AnInterstitialAfterTheClearLocksTouchesUntilItCloses) {
  std::function<void()> closeAdvert;
  int shown = 0;
  // The first function says that an advert is ready, the second shows it and returns whether it
  // opened. The closing callback is stored instead of called, so the test decides when the advert
  // ends.
  JigsawPuzzleView::setInterstitialHook({[] { return true; },
                                         [&](engine::Node* target, std::function<void()> closed) {
                                           EXPECT_EQ(target, puzzle_.get());
                                           ++shown;
                                           closeAdvert = std::move(closed);
                                           return true;
                                         }});
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  while (!tray()->getCells().empty()) {
    PuzzleListCell* cell = tray()->getCells().front();
    dropFromTray(cell, centre(tile(cell->getTileNumber())));
  }
  step(102);  // 1.7 s: the button is up, the lock taken
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
  EXPECT_EQ(shown, 0);
  step(31);  // 0.5 s later the advert shows
  // This must stop the test on failure, because calling the still empty callback would throw.
  ASSERT_EQ(shown, 1);
  closeAdvert();
  // 6 frames are 0.1 s, so the lock is still held, and the 7 after them pass the 0.2 s mark at
  // about 0.22 s.
  step(6);
  EXPECT_TRUE(QXDirector::getInstance()->isScreenTouchLocked());
  step(7);  // 0.2 s after it closed
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
}

// An advert that did not open never calls back, so the view has to release the lock by itself.
TEST_F(PuzzleViewTest, AnAdvertThatDoesNotOpenGivesTheTouchesBack) {
  JigsawPuzzleView::setInterstitialHook(
      {[] { return true; }, [](engine::Node*, std::function<void()>) { return false; }});
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  while (!tray()->getCells().empty()) {
    PuzzleListCell* cell = tray()->getCells().front();
    dropFromTray(cell, centre(tile(cell->getTileNumber())));
  }
  // The attempt comes 1.7 + 0.5 = 2.2 s after the clear, which is 132 frames, so by now it has
  // failed.
  step(140);
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());
}

TEST_F(PuzzleViewTest, RetryDealsAgainWithoutLosingAPiece) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::NORMAL), nullptr);
  // One piece leaves the tray first, so the 8 pieces counted below must come from a new deal and
  // not from the old tray with its 7.
  dropFromTray(tray()->getCells().front(), centre(firstTile(false)));
  engine::Node* oldBoard = puzzle_->getTileMap();
  // The retry builds a new board node. The old pointer serves only for the comparison and must not
  // be used after this.
  puzzle_->onRetry();
  step(60);
  EXPECT_NE(puzzle_->getTileMap(), oldBoard);
  EXPECT_EQ(tiles().size(), 12u);
  EXPECT_EQ(tray()->getCells().size(), 8u);
  EXPECT_EQ(puzzle_->getChildByTag(JigsawPuzzleView::TAG_THUMBNAIL) != nullptr, true);
  expectEveryPieceOnce();
  EXPECT_EQ(countEvent("puzzle_retry"), 1u);
}

TEST_F(PuzzleViewTest, OnlyTheFirstFingerReachesTheBoard) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  PuzzleTile* a = firstTile(true);
  std::vector<PuzzleTile*> filled;
  for (PuzzleTile* t : tiles())
    if (!t->isEmptyTile()) filled.push_back(t);
  PuzzleTile* b = filled.back();
  // The first finger holds the tray; a second one on a placed piece moves nothing.
  down(centre(tray()->getCells().front()));
  const engine::Vec2 p = win(centre(b));
  const std::intptr_t id = 1;
  float x = p.x, y = p.y;
  // The second finger goes straight to the view with its own id and in window coordinates. Its
  // move of 80 is past the pick-up distance, so only the finger held on the tray can stop it.
  view_->handleTouchesBegin(1, &id, &x, &y);
  step();
  y -= 80.f;
  view_->handleTouchesMove(1, &id, &x, &y);
  step();
  EXPECT_FALSE(b->isDragging());
  view_->handleTouchesEnd(1, &id, &x, &y);
  // The first finger is lifted as well, so that no drag is under way when the pieces are counted.
  up(centre(tray()->getCells().front()));
  (void)a;
  expectEveryPieceOnce();
}

TEST_F(PuzzleViewTest, ACancelledDragLeavesEveryPieceSomewhere) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  // A board piece dragged over the tray when the program goes to the background.
  PuzzleTile* placed = firstTile(true);
  down(centre(placed));
  move(centre(placed) + engine::Vec2{0.f, -200.f});
  move({360.f, 1250.f});
  ASSERT_TRUE(placed->isDragging());
  // A cancel takes the place of the normal release. The drag must still end with the piece put
  // down, otherwise it would be missing from both board and tray.
  view_->cancelAllTouches();
  step(10);
  EXPECT_FALSE(placed->isDragging());
  expectEveryPieceOnce();

  // A tray piece in mid-air when the view goes away under the finger.
  PuzzleListCell* cell = tray()->getCells().front();
  const engine::Vec2 start = centre(cell);
  down(start);
  move(start + engine::Vec2{0.f, 60.f});
  move(start + engine::Vec2{0.f, 120.f});
  ASSERT_TRUE(tray()->isDragging());
  // The copy hangs in the scene and not in the tray, so removing the tray does not remove it. The
  // references held here keep both nodes alive, so that their parents can still be asked for after
  // the retry.
  engine::RefPtr<engine::Sprite> copy(tray()->getDragImage());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getParent(), scene_.get());
  engine::RefPtr<PuzzleListView> oldTray(tray());
  puzzle_->onRetry();
  EXPECT_EQ(oldTray->getParent(), nullptr);
  step();
  EXPECT_EQ(copy->getParent(), nullptr);
  // The finger that held the old tray is lifted over the new one, which must not disturb the fresh
  // deal.
  up(start);
  expectEveryPieceOnce();
}

TEST_F(PuzzleViewTest, TheDumpNamesPuzzleDifficultyStateAndEveryPiecesPlace) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::NORMAL), nullptr);
  engine::ValueMap info;
  puzzle_->addDumpInfo(info);
  EXPECT_EQ(info["puzzle"].asString(), SMALL);
  EXPECT_EQ(info["difficulty"].asString(), "normal");
  EXPECT_EQ(info["state"].asString(), "playing");
  engine::ValueMap tileInfo;
  tile(5)->addDumpInfo(tileInfo);
  EXPECT_EQ(tileInfo["tile"].asInt(), 5);
  // Cell 5 may be filled or empty in this deal, so the value is compared with the tile and not
  // with a fixed number.
  EXPECT_EQ(tileInfo["piece"].asInt(), tile(5)->getCurrentTileNumber());
  const engine::ValueVector& cell = tileInfo["cell"].asValueVector();
  ASSERT_EQ(cell.size(), 2u);
  // Column and row count from 0, the row from the bottom. Tile 5 has index 4: 4 % 3 gives column
  // 1, and 4 / 3 gives row 1 from the top, which is row 2 from the bottom of four.
  EXPECT_EQ(cell[0].asInt(), 1);
  EXPECT_EQ(cell[1].asInt(), 2);
  engine::ValueMap trayInfo;
  tray()->getCells().front()->addDumpInfo(trayInfo);
  // A piece in the tray has no column and row, so a word stands where a board tile has its pair.
  EXPECT_EQ(trayInfo["cell"].asString(), "tray");
  EXPECT_EQ(trayInfo["piece"].asInt(), tray()->getCells().front()->getTileNumber());
}

}  // namespace
}  // namespace tessaroam::test

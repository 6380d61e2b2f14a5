/*
 * Checks the rules that tie a cell of the board to a piece number, and how many cells a difficulty
 * leaves empty. The functions under test are static, so no view, scene or picture is needed.
 */
#include <gtest/gtest.h>

#include "game/JigsawPuzzleView.h"
#include "game/PuzzleTile.h"

namespace {

// Here rows is the number of cells across and columns the number of lines: grid(4, 3) has x from 0
// to 3 and y from 0 to 2.
PuzzleData grid(int rows, int columns, std::vector<std::vector<int>> groups = {}) {
  PuzzleData data;
  data.puzzleId = "t";
  data.rows = rows;
  data.columns = columns;
  data.tileGroups = std::move(groups);
  return data;
}

TEST(PuzzleTile, NumbersCellsLineByLineFromTheTopLeft) {
  // Four cells across, three down: y counts from the bottom.
  const PuzzleData data = grid(4, 3);
  // The number is (lines - 1 - y) * cells across + x + 1, so (3, 0) gives 2 * 4 + 3 + 1 = 12.
  EXPECT_EQ(PuzzleTile::getTileNumberAt(data, 0, 2), 1);
  EXPECT_EQ(PuzzleTile::getTileNumberAt(data, 3, 2), 4);
  EXPECT_EQ(PuzzleTile::getTileNumberAt(data, 0, 1), 5);
  EXPECT_EQ(PuzzleTile::getTileNumberAt(data, 3, 0), 12);
}

TEST(PuzzleTile, AcceptsItsOwnPieceOrOneOfTheFirstGroupListingIt) {
  const PuzzleData data = grid(3, 3, {{2, 7, 9}, {7, 8}});
  for (int n : {7, 2, 9}) EXPECT_TRUE(PuzzleTile::isCorrectFor(data, 7, n)) << n;
  // Piece 8 shares the second group with 7, but only the first group listing 7 counts.
  for (int n : {8, 1, 0}) EXPECT_FALSE(PuzzleTile::isCorrectFor(data, 7, n)) << n;
  // A cell in no group takes only its own piece; 8's first group is the second one.
  EXPECT_TRUE(PuzzleTile::isCorrectFor(data, 5, 5));
  EXPECT_FALSE(PuzzleTile::isCorrectFor(data, 5, 4));
  EXPECT_TRUE(PuzzleTile::isCorrectFor(data, 8, 7));
  EXPECT_FALSE(PuzzleTile::isCorrectFor(data, 8, 2));
}

struct EmptyCount {
  int cells;
  PuzzleDifficulty difficulty;
  int empty;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in EmptyCount's namespace.
void PrintTo(const EmptyCount& c, std::ostream* os) {
  *os << c.cells << " cells, difficulty " << static_cast<int>(c.difficulty) << ": " << c.empty
      << " empty";
}

class EmptyTileCount : public testing::TestWithParam<EmptyCount> {};

TEST_P(EmptyTileCount, FollowsTheDifficultyInSinglePrecision) {
  EXPECT_EQ(JigsawPuzzleView::getEmptyTileCount(GetParam().cells, GetParam().difficulty),
            GetParam().empty);
}

// Easy empties a third and normal two thirds, rounded down: 16 cells give 5.33, so 5, and 10.67,
// so 10. HARD and NONE empty them all.
INSTANTIATE_TEST_SUITE_P(Boards, EmptyTileCount,
                         testing::Values(EmptyCount{9, PuzzleDifficulty::EASY, 3},
                                         EmptyCount{9, PuzzleDifficulty::NORMAL, 6},
                                         EmptyCount{9, PuzzleDifficulty::HARD, 9},
                                         EmptyCount{16, PuzzleDifficulty::EASY, 5},
                                         EmptyCount{16, PuzzleDifficulty::NORMAL, 10},
                                         EmptyCount{80, PuzzleDifficulty::EASY, 26},
                                         EmptyCount{80, PuzzleDifficulty::NORMAL, 53},
                                         EmptyCount{12, PuzzleDifficulty::NONE, 12}));

}  // namespace

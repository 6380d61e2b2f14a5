/*
 * Builds whole puzzles from drawn scenes into temporary folders and inspects the tiles and
 * thumbnails on disk. Between them the tests require that a build can be repeated byte for byte,
 * that it removes what an earlier build left behind, and that it fails when a scene is unknown.
 * The rebuild test depends on order: its second build must go into the folder filled by the first.
 */
#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"
#include "tools/assetgen/puzzles/Puzzles.h"
#include "tools/assetgen/util/Files.h"

namespace assetgen {
namespace {

const std::filesystem::path kArt = TESSAROAM_ART_DIR;
const BoardSize kBoard{480, 600};

PuzzleSource scene(const std::string& id, const char* name, int rows, int columns) {
  PuzzleSource p;
  p.id = id;
  p.name = id;
  p.rows = rows;
  p.columns = columns;
  p.picture.scene = name;
  // The seed is fixed so that two builds of one source have the same input.
  p.picture.seed = 3;
  return p;
}

TEST(PuzzlesTest, SameSourcesGiveTheSameBytes) {
  const std::vector<PuzzleSource> sources = {scene("a", "penguins", 4, 5),
                                             scene("b", "harbour", 6, 8)};
  auto first = tessaroam::test::TestEnvironment::makeTempDir("puzzles_first");
  auto second = tessaroam::test::TestEnvironment::makeTempDir("puzzles_second");
  std::vector<PuzzleRecord> r1, r2;
  ASSERT_TRUE(buildPuzzles(kArt, first, sources, kBoard, r1));
  ASSERT_TRUE(buildPuzzles(kArt, second, sources, kBoard, r2));
  for (const auto& p : sources) {
    // Tile numbers start at 1 and end at rows * columns, which is 20 for the first source and 48
    // for the second.
    for (int n = 1; n <= p.rows * p.columns; ++n) {
      EXPECT_EQ(readFile(puzzleTilePath(first, p.id, n)), readFile(puzzleTilePath(second, p.id, n)))
          << p.id << " tile " << n;
    }
    EXPECT_EQ(readFile(puzzleThumbPath(first, p.id, "thumb")),
              readFile(puzzleThumbPath(second, p.id, "thumb")));
  }
  ASSERT_EQ(r1.size(), 2u);
  EXPECT_EQ(r1[0].tileGroups, r2[0].tileGroups);
}

TEST(PuzzlesTest, RebuildingAfterAGridChangeLeavesNoStaleFiles) {
  auto root = tessaroam::test::TestEnvironment::makeTempDir("puzzles_regrid");
  std::vector<PuzzleRecord> records;
  ASSERT_TRUE(buildPuzzles(kArt, root, {scene("a", "farm", 8, 10), scene("gone", "farm", 4, 5)},
                           kBoard, records));
  ASSERT_TRUE(std::filesystem::exists(puzzleTilePath(root, "a", 80)));
  // The second build shrinks "a" from 80 tiles to 20 and drops "gone" altogether. Tile 21 is the
  // first number the new grid doesn't use, so finding it would mean that old tiles had survived.
  ASSERT_TRUE(buildPuzzles(kArt, root, {scene("a", "farm", 4, 5)}, kBoard, records));
  EXPECT_TRUE(std::filesystem::exists(puzzleTilePath(root, "a", 20)));
  EXPECT_FALSE(std::filesystem::exists(puzzleTilePath(root, "a", 21)));
  EXPECT_FALSE(std::filesystem::exists(root / "content/puzzle/gone"));
}

TEST(PuzzlesTest, AnUnknownSceneFailsInsteadOfShippingABlankPicture) {
  auto root = tessaroam::test::TestEnvironment::makeTempDir("puzzles_unknown");
  std::vector<PuzzleRecord> records;
  EXPECT_FALSE(buildPuzzles(kArt, root, {scene("x", "no_such_scene", 4, 5)}, kBoard, records));
  // Failure must also leave no first tile behind, since a later step could take it for a finished
  // puzzle.
  EXPECT_FALSE(std::filesystem::exists(puzzleTilePath(root, "x", 1)));
}

}  // namespace
}  // namespace assetgen

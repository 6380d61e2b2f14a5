/*
 * Checks how puzzle records and world map decoration are read from JSON, first on single records
 * parsed in memory, then through files that a fixture writes. The database tests write content
 * files, call loadDatabase, and ask the static getters what was kept. Reading forgives damage
 * inside a file, so a bad member or record drops out by itself, but a puzzle file that cannot be
 * decrypted, parsed or seen as an array yields no puzzles. An id decides whether a record is kept,
 * because it must be able to name a folder.
 */
#include <gtest/gtest.h>

#include "data/ContentManager.h"
#include "data/Database.h"
#include "data/PuzzleData.h"
#include "quillox/utils/QXJSON.h"
#include "tests/data/DataTestSupport.h"

namespace tessaroam::test {
namespace {

using Groups = std::vector<std::vector<int>>;

// The document dies on return, so the checks run on a PuzzleData that has outlived its JSON. The
// tests may therefore pass a temporary string and still read the strings and groups afterwards.
PuzzleData parseOne(const std::string& json) {
  rapidjson::Document document = QXJSON::parse(json);
  PuzzleData data;
  data.parse(document, document.GetAllocator());
  return data;
}

// Two position members end up in one vector and the number 1 becomes VIEW_ADS. The unknown member
// "other" must neither stop the parse nor disturb its neighbours.
TEST(PuzzleDataParse, ReadsEveryMember) {
  PuzzleData data = parseOne(
      R"({"puzzle_id":"p07","puzzle_name":"Harbour","sub_title":"Morning","world_map_type":1,)"
      R"("world_map_pos_x":1200,"world_map_pos_y":-40,"puzzle_map_rows":4,)"
      R"("puzzle_map_columns":6,"unlock_cost":3,"tile_groups":[[3,7],[10,11,12]],"other":true})");
  EXPECT_EQ(data.puzzleId, "p07");
  EXPECT_EQ(data.puzzleName, "Harbour");
  EXPECT_EQ(data.subTitle, "Morning");
  EXPECT_EQ(data.worldMapType, PuzzleWorldMapType::VIEW_ADS);
  EXPECT_EQ(data.worldMapPosition, (engine::Vec2{1200.f, -40.f}));
  EXPECT_EQ(data.rows, 4);
  EXPECT_EQ(data.columns, 6);
  EXPECT_EQ(data.unlockCost, 3);
  EXPECT_EQ(data.tileGroups, (Groups{{3, 7}, {10, 11, 12}}));
}

TEST(PuzzleDataParse, AbsentMembersKeepTheDefaults) {
  PuzzleData data = parseOne(R"({"puzzle_id":"p01","tile_groups":[]})");
  EXPECT_EQ(data.puzzleId, "p01");
  EXPECT_EQ(data.puzzleName, "");
  EXPECT_EQ(data.subTitle, "");
  EXPECT_EQ(data.worldMapType, PuzzleWorldMapType::NORMAL);
  EXPECT_EQ(data.worldMapPosition, (engine::Vec2{0.f, 0.f}));
  EXPECT_EQ(data.rows, 0);
  EXPECT_EQ(data.columns, 0);
  EXPECT_EQ(data.unlockCost, 0);
  EXPECT_TRUE(data.tileGroups.empty());
}

// Values are not converted to the expected type: the number 7 is no id, the text "1" is no map
// type, and 2.5 is not cut down to 2 rows. Such a member keeps the default it would have if it
// were absent.
TEST(PuzzleDataParse, MembersOfTheWrongShapeAreSkippedRatherThanCrashing) {
  PuzzleData data = parseOne(R"({"puzzle_id":7,"world_map_type":"1","puzzle_map_rows":2.5,)"
                             R"("tile_groups":[[1,"2",3],5,[]]})");
  EXPECT_EQ(data.puzzleId, "");
  EXPECT_EQ(data.worldMapType, PuzzleWorldMapType::NORMAL);
  EXPECT_EQ(data.rows, 0);
  // The filter works on both levels: "2" falls out of [1,"2",3] and leaves {1, 3}, the bare 5 is
  // no group and vanishes, and [] stays as an empty group. Dropped groups thus shift the index of
  // those after them.
  EXPECT_EQ(data.tileGroups, (Groups{{1, 3}, {}}));
  // A root that is an array has no members to look up, so the record stays at its defaults.
  EXPECT_EQ(parseOne("[1,2]").puzzleId, "");
}

struct IdCase {
  const char* id;
  bool valid;
};
// GoogleTest finds PrintTo through the namespace of its argument and uses it to show a parameter;
// without it a failing case would be printed as raw bytes.
void PrintTo(const IdCase& c, std::ostream* os) {
  *os << '"' << c.id << (c.valid ? "\" (valid)" : "\" (invalid)");
}

// Products that would overflow an int, and sides nobody could play, count as no tiles.
TEST(PuzzleDataTiles, CountsOnlyPlayableGrids) {
  struct Grid {
    int rows, columns, tiles;
  };
  // The limit is on a side, not on the product: 100 x 100 gives 10000 tiles, while 101 x 2 would
  // be just 202 and still gives 0. Testing the product alone would not do, since -3 times -4 is a
  // plausible 12 and 65536 times 65536 wraps to 0 in 32 bits.
  for (const Grid& g :
       {Grid{3, 4, 12}, Grid{8, 10, 80}, Grid{1, 1, 1}, Grid{100, 100, 10000}, Grid{101, 2, 0},
        Grid{0, 5, 0}, Grid{-3, -4, 0}, Grid{65536, 65536, 0}, Grid{2147483647, 2, 0}}) {
    PuzzleData data;
    data.rows = g.rows;
    data.columns = g.columns;
    EXPECT_EQ(data.getTileCount(), g.tiles) << g.rows << " x " << g.columns;
  }
}

class PuzzleIdRule : public testing::TestWithParam<IdCase> {};

TEST_P(PuzzleIdRule, OnlyLettersDigitsUnderscoreAndDashNameAPuzzle) {
  EXPECT_EQ(PuzzleData::isValidPuzzleId(GetParam().id), GetParam().valid) << GetParam().id;
}

// Dots are refused anywhere, even in the harmless-looking "p.01", so no relative path can be
// spelled. The two bytes after "caf" are one accented letter in UTF-8, outside the permitted ASCII
// letters, and the trailing newline catches a check that stops at the end of the visible text.
INSTANTIATE_TEST_SUITE_P(Ids, PuzzleIdRule,
                         testing::Values(IdCase{"p01", true}, IdCase{"Zz_09-x", true},
                                         IdCase{"-", true}, IdCase{"", false}, IdCase{"..", false},
                                         IdCase{"../p01", false}, IdCase{"p01/../../x", false},
                                         IdCase{"a b", false}, IdCase{"p.01", false},
                                         IdCase{"p01%s", false}, IdCase{"caf\xc3\xa9", false},
                                         IdCase{"p01\\x", false}, IdCase{"p01\n", false}));

class DatabaseTest : public DataFixture {};

TEST_F(DatabaseTest, ReadsThePuzzlesInFileOrderEachFromAFreshRecord) {
  // The ids are out of order so that a database sorting by id would be noticed. The first record
  // fills the members that the second omits, which exposes a record object reused between
  // elements.
  writePuzzles(R"([{"puzzle_id":"p02","unlock_cost":3,"world_map_type":1,"tile_groups":[[1,2]]},)"
               R"({"puzzle_id":"p01","puzzle_name":"Lighthouse"},)"
               R"({"puzzle_id":"p03","world_map_type":2}])");
  loadDatabase();
  auto puzzles = Database::getPuzzles();
  ASSERT_EQ(puzzles.size(), 3u);
  EXPECT_EQ(puzzles[0].puzzleId, "p02");
  EXPECT_EQ(puzzles[1].puzzleId, "p01");
  EXPECT_EQ(puzzles[2].puzzleId, "p03");
  // Nothing of the previous object leaks into the next.
  EXPECT_EQ(puzzles[1].unlockCost, 0);
  EXPECT_EQ(puzzles[1].worldMapType, PuzzleWorldMapType::NORMAL);
  EXPECT_TRUE(puzzles[1].tileGroups.empty());
  EXPECT_EQ(ContentManager::getDatabase(), Database::getInstance());

  EXPECT_EQ(Database::getPuzzle("p01").puzzleName, "Lighthouse");
  EXPECT_EQ(Database::getPuzzle("p02").unlockCost, 3);
  // An unknown id is answered with a default record, not an error; the empty puzzleId is how a
  // caller can tell.
  PuzzleData missing = Database::getPuzzle("p99");
  EXPECT_EQ(missing.puzzleId, "");
  EXPECT_EQ(missing.rows, 0);
  EXPECT_TRUE(missing.tileGroups.empty());
}

TEST_F(DatabaseTest, LeavesOutRecordsWhoseIdCannotNameAFolder) {
  // Of six elements two survive. The others have an id with path parts, no id at all, a string in
  // place of an object, and an id with a slash; none of them ends the reading of the array.
  writePuzzles(R"([{"puzzle_id":"p01"},{"puzzle_id":"../../etc"},{"puzzle_name":"no id"},)"
               R"("not an object",{"puzzle_id":"a/b"},{"puzzle_id":"p02"}])");
  loadDatabase();
  auto puzzles = Database::getPuzzles();
  ASSERT_EQ(puzzles.size(), 2u);
  EXPECT_EQ(puzzles[0].puzzleId, "p01");
  EXPECT_EQ(puzzles[1].puzzleId, "p02");
  EXPECT_EQ(Database::getPuzzle("../../etc").puzzleId, "");
}

TEST_F(DatabaseTest, InitTwiceDoesNotDuplicate) {
  writePuzzles(R"([{"puzzle_id":"p01"}])");
  writeResource("content/data/world_map_deco.json", R"({"cloud_position_y":[1]})");
  // The second load has to replace what the first one gathered. Appending would leave two puzzles
  // and two cloud positions.
  loadDatabase();
  loadDatabase();
  EXPECT_EQ(Database::getPuzzles().size(), 1u);
  EXPECT_EQ(Database::getWorldMapCloudPositions().size(), 1u);
}

// DataFixture is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class DatabaseUnreadable : public DataFixture, public testing::WithParamInterface<const char*> {
 protected:
  // Builds one kind of damage per name. "plain" and "truncated" bypass writePuzzles to control the
  // raw bytes, while the last two are properly encrypted and go wrong after decryption, by a
  // trailing comma or by a root that is not an array.
  void writeCase(const std::string& which) {
    const std::string good = encrypt(R"([{"puzzle_id":"p01"}])");
    if (which == "missing") return;
    if (which == "plain") writeResource("content/data/puzzle.json", R"([{"puzzle_id":"p01"}])");
    if (which == "truncated")
      writeResource("content/data/puzzle.json", good.substr(0, good.size() / 2));
    if (which == "not json") writePuzzles("[{\"puzzle_id\":\"p01\"},]");
    if (which == "object root") writePuzzles(R"({"puzzle_id":"p01"})");
  }
};

TEST_P(DatabaseUnreadable, GivesNoPuzzles) {
  writeCase(GetParam());
  loadDatabase();
  EXPECT_TRUE(Database::getPuzzles().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DatabaseUnreadable,
                         testing::Values("missing", "plain", "truncated", "not json",
                                         "object root"));

TEST_F(DatabaseTest, ReadsTheDecorationPlacesAsFloats) {
  writePuzzles("[]");
  writeResource("content/data/world_map_deco.json",
                R"({"cloud_position_y":[300,800.5],"wave_position":[[10,20]]})");
  loadDatabase();
  // A cloud is stored as a bare y, so its x is 0; a wave is stored as an x, y pair. Unlike the
  // puzzle file, this one is read as plain text.
  EXPECT_EQ(Database::getWorldMapCloudPositions(),
            (std::vector<engine::Vec2>{{0.f, 300.f}, {0.f, 800.5f}}));
  EXPECT_EQ(Database::getWorldMapWavePositions(), (std::vector<engine::Vec2>{{10.f, 20.f}}));
}

TEST_F(DatabaseTest, DecorationThatIsMissingOrMalformedGivesWhatCanBeRead) {
  loadDatabase();
  EXPECT_TRUE(Database::getWorldMapCloudPositions().empty());
  EXPECT_TRUE(Database::getWorldMapWavePositions().empty());

  // The comma before the closing brace makes the whole text invalid JSON, so even the well-formed
  // list in front of it is lost.
  writeResource("content/data/world_map_deco.json", R"({"cloud_position_y":[1,2],})");
  loadDatabase();
  EXPECT_TRUE(Database::getWorldMapCloudPositions().empty());

  writeResource("content/data/world_map_deco.json",
                R"({"cloud_position_y":[5,"x"],"wave_position":[[1],[2,3],7,[4,5,6]]})");
  loadDatabase();
  EXPECT_EQ(Database::getWorldMapCloudPositions(), (std::vector<engine::Vec2>{{0.f, 5.f}}));
  // [1] is too short and 7 is no list, so both are left out, while [4,5,6] gives its first two
  // numbers and the third is ignored.
  EXPECT_EQ(Database::getWorldMapWavePositions(),
            (std::vector<engine::Vec2>{{2.f, 3.f}, {4.f, 5.f}}));
}

}  // namespace
}  // namespace tessaroam::test

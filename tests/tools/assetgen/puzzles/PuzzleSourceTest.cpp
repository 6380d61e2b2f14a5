/*
 * Covers the hand-edited puzzle list: the rules its entries must meet, and reading and writing its
 * JSON. The rule cases each alter one valid entry and hand it to validatePuzzleSources, which
 * answers with an empty string when all is well. The file tests go through loadPuzzleSources with
 * a temporary file and check that formatting and loading undo each other, and that malformed
 * entries give an error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestEnvironment.h"
#include "tools/assetgen/puzzles/PuzzleSource.h"

namespace assetgen {
namespace {

const BoardSize kBoard{480, 600};
const MapSize kMap{2048, 2048};

// Passes every rule as it stands, with square cells of 480 / 4 = 600 / 5 = 120 pixels. Kind and
// cost keep their defaults, which must form a valid pair for the cases below to test one rule at a
// time.
PuzzleSource valid(const std::string& id) {
  PuzzleSource p;
  p.id = id;
  p.name = "Harbour";
  p.subtitle = "Seaside";
  p.rows = 4;
  p.columns = 5;
  p.x = 1000;
  p.y = 900;
  p.picture.scene = "harbour";
  return p;
}

struct RuleCase {
  const char* what;
  void (*change)(PuzzleSource&);
  bool ok;
};
// GoogleTest finds this by its argument's type and prints the description for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class PuzzleRulesTest : public testing::TestWithParam<RuleCase> {};

TEST_P(PuzzleRulesTest, Validates) {
  PuzzleSource p = valid("p01");
  GetParam().change(p);
  std::string problem = validatePuzzleSources({p}, kBoard, kMap);
  // The flag is compared with whether the problem text is empty, so a valid entry that is refused
  // fails just as a bad one that is accepted, and the text shows why.
  EXPECT_EQ(problem.empty(), GetParam().ok) << GetParam().what << ": " << problem;
}

// The 3 by 10 grid divides the board evenly into cells of 160 by 60, so only the rule about shape
// can refuse it. With 7 by 8 it is the width that fails, as 480 / 7 is not whole. Costs of 3 and 4
// sit on either side of the upper limit for view_ads.
INSTANTIATE_TEST_SUITE_P(
    Cases, PuzzleRulesTest,
    testing::Values(
        RuleCase{"a valid puzzle", [](PuzzleSource&) {}, true},
        RuleCase{"id with a slash", [](PuzzleSource& p) { p.id = "p/01"; }, false},
        RuleCase{"id with a dot", [](PuzzleSource& p) { p.id = "p.01"; }, false},
        RuleCase{"id with dash and underscore", [](PuzzleSource& p) { p.id = "Sea_side-2"; }, true},
        RuleCase{"empty id", [](PuzzleSource& p) { p.id = ""; }, false},
        RuleCase{"no name", [](PuzzleSource& p) { p.name = ""; }, false},
        RuleCase{"2 cells across", [](PuzzleSource& p) { p.rows = 2; }, false},
        RuleCase{"11 cells down", [](PuzzleSource& p) { p.columns = 11; }, false},
        RuleCase{"largest grid 8x10", [](PuzzleSource& p) { p.rows = 8, p.columns = 10; }, true},
        RuleCase{"7 does not divide 480", [](PuzzleSource& p) { p.rows = 7, p.columns = 8; },
                 false},
        RuleCase{"cells far from square", [](PuzzleSource& p) { p.rows = 3, p.columns = 10; },
                 false},
        RuleCase{"view_ads without a cost",
                 [](PuzzleSource& p) { p.kind = PuzzleKind::ViewAds, p.unlockCost = 0; }, false},
        RuleCase{"view_ads costing 3",
                 [](PuzzleSource& p) { p.kind = PuzzleKind::ViewAds, p.unlockCost = 3; }, true},
        RuleCase{"view_ads costing 4",
                 [](PuzzleSource& p) { p.kind = PuzzleKind::ViewAds, p.unlockCost = 4; }, false},
        RuleCase{"normal with a cost", [](PuzzleSource& p) { p.unlockCost = 1; }, false},
        RuleCase{"off the map", [](PuzzleSource& p) { p.x = 3000; }, false}));

TEST(PuzzleSourcesTest, DuplicateIdsAreRejected) {
  // Each entry is valid by itself, so the refusal can only come from comparing the ids.
  EXPECT_FALSE(validatePuzzleSources({valid("p01"), valid("p01")}, kBoard, kMap).empty());
  EXPECT_TRUE(validatePuzzleSources({valid("p01"), valid("p02")}, kBoard, kMap).empty());
}

std::filesystem::path writeTemp(const std::string& text) {
  auto dir = tessaroam::test::TestEnvironment::makeTempDir("puzzle_source");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller opens the path.
  std::ofstream(dir / "puzzles.json") << text;
  return dir / "puzzles.json";
}

TEST(PuzzleSourcesTest, FormatReadsBackToTheSameList) {
  PuzzleSource a = valid("p01");
  a.picture.seed = 42;
  a.picture.time = "dusk";
  PuzzleSource b = valid("p02");
  // Quotes and backslashes need escaping in JSON, and the accented letter takes more than one byte
  // in UTF-8.
  b.name = "Quote \" and backslash \\ and é";
  b.kind = PuzzleKind::ViewAds;
  b.unlockCost = 2;
  // Clears the scene set by valid(), because an entry naming both a scene and a file is refused
  // when loaded.
  b.picture = PictureRecipe{};
  b.picture.file = "pictures/p02.png";
  std::string error;
  auto back = loadPuzzleSources(writeTemp(formatPuzzleSources({a, b})), error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].picture.seed, 42u);
  EXPECT_EQ((*back)[0].picture.time, "dusk");
  EXPECT_EQ((*back)[1].name, b.name);
  EXPECT_EQ((*back)[1].kind, PuzzleKind::ViewAds);
  EXPECT_EQ((*back)[1].unlockCost, 2);
  EXPECT_EQ((*back)[1].picture.file, "pictures/p02.png");
  // Formatting the loaded list again also covers the written fields not compared one by one above.
  EXPECT_EQ(formatPuzzleSources(*back), formatPuzzleSources({a, b}));
}

TEST(PuzzleSourcesTest, MalformedEntriesAreReportedNotGuessed) {
  // In order: no picture, a picture with both scene and file, a fractional grid size, an unknown
  // type, an object where the list belongs, and text that isn't JSON.
  const char* bad[] = {
      R"({"puzzles": [{"id": "p01", "name": "x", "grid": [4, 5], "position": [1, 2]}]})",
      R"({"puzzles": [{"id": "p01", "name": "x", "grid": [4, 5], "position": [1, 2],
          "picture": {"scene": "harbour", "file": "a.png"}}]})",
      R"({"puzzles": [{"id": "p01", "name": "x", "grid": [4.5, 5], "position": [1, 2],
          "picture": {"scene": "harbour"}}]})",
      R"({"puzzles": [{"id": "p01", "name": "x", "type": "secret", "grid": [4, 5],
          "position": [1, 2], "picture": {"scene": "harbour"}}]})",
      R"({"puzzles": {}})",
      R"(not json)",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(loadPuzzleSources(writeTemp(text), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace assetgen

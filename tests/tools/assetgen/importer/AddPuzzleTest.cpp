/*
 * Runs the puzzle import against a private copy of the art sources, so the real ones are not
 * touched. SetUp draws the picture and keeps the original text of puzzles.json; request() gives a
 * valid import that a test then adjusts. Successful imports are checked by loading the list again
 * and decoding the stored picture, and one of them goes on through buildPuzzles. Refused imports
 * are checked by comparing the folder with its state before the call.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TestEnvironment.h"
#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/importer/AddPuzzle.h"
#include "tools/assetgen/puzzles/PuzzleSource.h"
#include "tools/assetgen/puzzles/Puzzles.h"
#include "tools/assetgen/util/Files.h"
#include "tools/assetgen/worldmap/Island.h"

namespace assetgen {
namespace {

// A copy of the real sources to import into, and a picture whose left half is red and right
// half blue, wider than the board's shape so the import has to crop it.
class AddPuzzleTest : public testing::Test {
 protected:
  void SetUp() override {
    // The import writes into its art root, so each test gets a folder holding just the two JSON
    // files copied here. There is no pictures folder at the start, which the refusal tests rely
    // on.
    art_ = tessaroam::test::TestEnvironment::makeTempDir("add_puzzle_art");
    ASSERT_TRUE(
        copyFile(std::filesystem::path(TESSAROAM_ART_DIR) / "puzzles.json", art_ / "puzzles.json"));
    ASSERT_TRUE(copyFile(std::filesystem::path(TESSAROAM_ART_DIR) / "game_config.json",
                         art_ / "game_config.json"));
    draw::Canvas picture(300, 200);
    cairo_rectangle(picture.cr(), 0, 0, 150, 200);
    cairo_set_source_rgb(picture.cr(), 1, 0, 0);
    cairo_fill(picture.cr());
    cairo_rectangle(picture.cr(), 150, 0, 150, 200);
    cairo_set_source_rgb(picture.cr(), 0, 0, 1);
    cairo_fill(picture.cr());
    // Saved beside the art folder rather than in it, so the source picture can't be mistaken for
    // something the import wrote.
    png_ = art_.parent_path() / "holiday.png";
    ASSERT_TRUE(picture.savePng(png_));
    // Kept byte for byte, so that a refused import can be shown to have left even the formatting
    // alone.
    before_ = *readFile(art_ / "puzzles.json");
  }

  AddPuzzleRequest request(const std::filesystem::path& picture) {
    AddPuzzleRequest r;
    r.picture = picture;
    r.grid = "4x5";
    r.name = "Holiday";
    r.subtitle = "Family";
    r.artRoot = art_;
    return r;
  }

  // Loads from disk on each call, so a test sees what the import saved. A failed load is reported
  // and gives an empty list, so a caller that goes on to use back() needs entries to be there.
  std::vector<PuzzleSource> sources() {
    std::string error;
    auto list = loadPuzzleSources(art_ / "puzzles.json", error);
    EXPECT_TRUE(list) << error;
    return list ? *list : std::vector<PuzzleSource>{};
  }

  std::filesystem::path art_, png_;
  std::string before_;
};

TEST_F(AddPuzzleTest, AddsTheCroppedPictureAndAnEntryOnAFreeSpotOfTheIsland) {
  const size_t count = sources().size();
  std::string message;
  ASSERT_TRUE(addPuzzle(request(png_), message)) << message;
  auto list = sources();
  ASSERT_EQ(list.size(), count + 1);
  const PuzzleSource& added = list.back();
  // With no id requested, the new one comes from the list length without zero padding: 12 entries
  // would give p13.
  EXPECT_EQ(added.id, "p" + std::to_string(count + 1));
  EXPECT_EQ(added.name, "Holiday");
  EXPECT_EQ(added.rows, 4);
  EXPECT_EQ(added.columns, 5);
  EXPECT_EQ(added.kind, PuzzleKind::Normal);

  // Cropped from the middle to the board's 4:5 shape: 160 × 200 of the 300 × 200 picture,
  // straddling the red/blue edge.
  auto stored = draw::decodePng(art_ / added.picture.file);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->width, 160);
  EXPECT_EQ(stored->height, 200);
  // The crop drops (300 - 160) / 2 = 70 columns on each side. Stored column 0 is therefore source
  // column 70, in the red half, and column 159 is source column 229, in the blue half. A crop
  // taken from either edge would fail one of these two checks.
  EXPECT_GT(stored->at(0, 100)[0], 200);    // red on the left
  EXPECT_GT(stored->at(159, 100)[2], 200);  // blue on the right

  const worldmap::Island island(MapSize{2048, 2048});
  EXPECT_GT(island.inland(added.x, added.y), 40);
  // Stops one short of the end because the last entry is the added puzzle, whose distance to
  // itself is 0.
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    EXPECT_GE(std::hypot(list[i].x - added.x, list[i].y - added.y), 102) << list[i].id;
  }

  // The next build cuts it like every other puzzle.
  auto out = tessaroam::test::TestEnvironment::makeTempDir("add_puzzle_out");
  std::vector<PuzzleRecord> records;
  ASSERT_TRUE(buildPuzzles(art_, out, {added}, BoardSize{480, 600}, records));
  // Tiles are numbered from 1, so 20 is the last of a 4 by 5 grid. The 160 by 200 picture is
  // scaled to the 480 by 600 board first, which makes a cell 120 pixels square instead of 40.
  auto tile = draw::decodePng(puzzleTilePath(out, added.id, 20));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->width, 120);
  EXPECT_EQ(tile->height, 120);
}

TEST_F(AddPuzzleTest, ReadsJpegAndKeepsTheChosenIdTypeAndCost) {
  // 640 by 800 already has the board's 4:5 shape.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 800, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 160, 60));
  const auto jpeg = art_.parent_path() / "garden.jpg";
  ASSERT_EQ(IMG_SaveJPG(s, jpeg.c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  auto r = request(jpeg);
  r.id = "my_garden";
  r.type = "view_ads";
  r.unlockCost = "2";
  r.grid = "8x10";
  std::string message;
  ASSERT_TRUE(addPuzzle(r, message)) << message;
  // Copied rather than bound by reference to the element, because the list returned by sources()
  // is gone at the end of this statement.
  const PuzzleSource added = sources().back();
  EXPECT_EQ(added.id, "my_garden");
  EXPECT_EQ(added.kind, PuzzleKind::ViewAds);
  EXPECT_EQ(added.unlockCost, 2);
  auto stored = draw::decodePng(art_ / added.picture.file);
  ASSERT_TRUE(stored);
  // Compares the shape without division: width / height is 4 / 5 exactly when width * 5 equals
  // height * 4, as in 640 * 5 = 800 * 4 = 3200. The stored size itself is left open.
  EXPECT_EQ(stored->width * 5, stored->height * 4);
}

// One way to spoil a valid request. The change is a plain function pointer, so the lambdas given
// for it can't capture anything.
struct BadRequest {
  const char* what;
  void (*change)(AddPuzzleRequest&);
};

class AddPuzzleRefusesTest : public AddPuzzleTest,
                             public testing::WithParamInterface<BadRequest> {};

// Starts from a request that is valid apart from the one change, so the refusal can be put down to
// that change. Both the list and the pictures folder are checked, since an import that stored the
// picture before finding the problem would leave an orphan.
TEST_P(AddPuzzleRefusesTest, WritesNothing) {
  auto r = request(png_);
  GetParam().change(r);
  std::string message;
  EXPECT_FALSE(addPuzzle(r, message)) << GetParam().what;
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(*readFile(art_ / "puzzles.json"), before_) << GetParam().what;
  EXPECT_FALSE(std::filesystem::exists(art_ / "pictures")) << GetParam().what;
}

// The 7x8 grid fails on its width: 480 / 7 is not whole, while 600 / 8 = 75 is. The case of the
// taken id depends on p01 being in the real puzzle list.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddPuzzleRefusesTest,
    testing::Values(
        BadRequest{"grid without an x", [](AddPuzzleRequest& r) { r.grid = "45"; }},
        BadRequest{"grid that does not divide the board",
                   [](AddPuzzleRequest& r) { r.grid = "7x8"; }},
        BadRequest{"no name", [](AddPuzzleRequest& r) { r.name = ""; }},
        BadRequest{"unknown type", [](AddPuzzleRequest& r) { r.type = "secret"; }},
        BadRequest{"view_ads costing 9",
                   [](AddPuzzleRequest& r) { r.type = "view_ads", r.unlockCost = "9"; }},
        BadRequest{"an id that leaves the folder", [](AddPuzzleRequest& r) { r.id = "../p99"; }},
        BadRequest{"an id already taken", [](AddPuzzleRequest& r) { r.id = "p01"; }},
        BadRequest{"a missing picture",
                   [](AddPuzzleRequest& r) { r.picture = "/nonexistent/none.png"; }},
        BadRequest{"a text file as the picture",
                   [](AddPuzzleRequest& r) { r.picture = r.artRoot / "puzzles.json"; }}));

}  // namespace
}  // namespace assetgen

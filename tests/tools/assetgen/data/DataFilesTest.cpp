/*
 * Exercises the generated data files end to end. The configuration tests write game_config.json
 * from the real art sources into a temporary folder, then decrypt and parse it to see which store
 * addresses came through. The database test fills one record in memory, turns it into JSON and
 * reads the members back by name. Both parse the result with RapidJSON, so a renamed member or
 * changed type fails here.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "tests/support/TestEnvironment.h"
#include "tools/assetgen/data/DataFiles.h"
#include "tools/assetgen/util/Files.h"

namespace assetgen {
namespace {

const std::filesystem::path kArt = TESSAROAM_ART_DIR;

TEST(DataFilesTest, PackagedEncryptionIsReproducibleAndRoundTrips) {
  const std::string plain = R"({"puzzle_name":"Hafen am Morgen — 항구"})";
  const std::string a = encryptPackaged(plain), b = encryptPackaged(plain);
  ASSERT_FALSE(a.empty());
  // Holds only while the output depends on nothing but the plain text, with no random or
  // time-based input per call.
  EXPECT_EQ(a, b) << "a rebuild must give the same bytes";
  EXPECT_EQ(decryptPackaged(a), plain);
  // One extra space must change the output, so a function returning a constant could not pass.
  EXPECT_NE(encryptPackaged(plain + " "), a);
}

rapidjson::Document readGameConfig(const std::filesystem::path& root) {
  rapidjson::Document doc;
  // The file is dereferenced unchecked, so call this after writeGameConfig has succeeded. Parse
  // copies the strings into the document, which therefore outlives the temporary plain text.
  doc.Parse(decryptPackaged(*readFile(root / "config/game_config.json")).c_str());
  return doc;
}

TEST(DataFilesTest, BuildSettingsReplaceTheAddresses) {
  auto root = tessaroam::test::TestEnvironment::makeTempDir("game_config");
  std::string error;
  ConfigOverrides o{"https://store.example/app", ""};
  ASSERT_TRUE(writeGameConfig(kArt, root, o, error)) << error;
  auto doc = readGameConfig(root);
  ASSERT_TRUE(doc.IsObject());
  EXPECT_STREQ(doc["android"]["store"].GetString(), "https://store.example/app");
  // The one left empty keeps the source's address.
  EXPECT_EQ(std::string(doc["android"]["more_games"].GetString()).rfind("https://", 0), 0u);
}

TEST(DataFilesTest, AddressesThatAreNotHttpsAreRefused) {
  // Three entries have the wrong scheme; the third has the right one but contains a space, so a
  // check of the prefix alone would let it through.
  for (const char* url : {"http://store.example/app", "javascript:alert(1)",
                          "https://store.example/a b", "file:///etc/passwd"}) {
    auto root = tessaroam::test::TestEnvironment::makeTempDir("game_config_bad");
    std::string error;
    EXPECT_FALSE(writeGameConfig(kArt, root, ConfigOverrides{url, ""}, error)) << url;
    EXPECT_FALSE(error.empty());
    // A refused address must leave no configuration at all, not even one with the source's own
    // addresses.
    EXPECT_FALSE(std::filesystem::exists(root / "config/game_config.json")) << url;
  }
}

TEST(DataFilesTest, PuzzleDatabaseHasTheMembersTheGameReads) {
  PuzzleRecord r;
  r.source.id = "p07";
  r.source.name = "Fruit";
  r.source.subtitle = "Still Life";
  r.source.kind = PuzzleKind::ViewAds;
  r.source.unlockCost = 2;
  r.source.rows = 4;
  r.source.columns = 5;
  r.source.x = 1200;
  r.source.y = 640;
  // Groups hold tile numbers, and the second group's second entry, 20, is the one looked up below
  // as [1][1].
  r.tileGroups = {{1, 2, 3}, {17, 20}};
  rapidjson::Document doc;
  doc.Parse(puzzleDatabaseJson({r}).c_str());
  ASSERT_TRUE(doc.IsArray() && doc.Size() == 1);
  const auto& o = doc[0];
  EXPECT_STREQ(o["puzzle_id"].GetString(), "p07");
  EXPECT_STREQ(o["puzzle_name"].GetString(), "Fruit");
  EXPECT_STREQ(o["sub_title"].GetString(), "Still Life");
  // The kind is stored as a number, and ViewAds must come out as 1.
  EXPECT_EQ(o["world_map_type"].GetInt(), 1);
  EXPECT_EQ(o["world_map_pos_x"].GetInt(), 1200);
  EXPECT_EQ(o["world_map_pos_y"].GetInt(), 640);
  // rows: cells across; columns: cells down.
  EXPECT_EQ(o["puzzle_map_rows"].GetInt(), 4);
  EXPECT_EQ(o["puzzle_map_columns"].GetInt(), 5);
  EXPECT_EQ(o["unlock_cost"].GetInt(), 2);
  ASSERT_EQ(o["tile_groups"].Size(), 2u);
  EXPECT_EQ(o["tile_groups"][1][1].GetInt(), 20);
}

}  // namespace
}  // namespace assetgen

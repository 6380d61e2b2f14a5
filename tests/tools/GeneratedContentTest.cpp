// The generated content as the game will read it: the decrypted puzzle database and its
// pictures, the configuration files and the world-map decoration.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/tools/ResourceFiles.h"
#include "tools/assetgen/data/DataFiles.h"
#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/worldmap/Island.h"

namespace {

using tessaroam::test::resourceRoot;

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The decrypted, parsed form of a packaged encrypted file; a null document when it fails.
void loadEncrypted(const char* path, rapidjson::Document& doc) {
  std::string plain = assetgen::decryptPackaged(readAll(resourceRoot() / path));
  doc.Parse(plain.c_str());
}

bool isIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

std::string tilePath(const std::string& id, int n) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "content/puzzle/%s/%s_tile_%03d.png", id.c_str(), id.c_str(),
                n);
  return buffer;
}

// One record as the database will parse it.
struct Record {
  std::string id, name, subtitle;
  int type = -1, x = 0, y = 0, rows = 0, columns = 0, cost = -1;
  std::vector<std::vector<int>> groups;
};

class GeneratedContentTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    rapidjson::Document config;
    loadEncrypted("config/game_config.json", config);
    ASSERT_TRUE(config.IsObject()) << "the game configuration does not decrypt to an object";
    board_ = {config["puzzle_map_content_width"].GetInt(),
              config["puzzle_map_content_height"].GetInt()};
    map_ = {config["world_map_width"].GetInt(), config["world_map_height"].GetInt()};

    rapidjson::Document db;
    loadEncrypted("content/data/puzzle.json", db);
    ASSERT_TRUE(db.IsArray()) << "the puzzle database does not decrypt to an array";
    records_.clear();
    for (const auto& v : db.GetArray()) {
      ASSERT_TRUE(v.IsObject());
      Record r;
      // Every member the database reads is present with its JSON type (integers where it
      // asks for integers, positions included).
      for (const char* key : {"puzzle_id", "puzzle_name", "sub_title"}) {
        ASSERT_TRUE(v.HasMember(key) && v[key].IsString()) << key;
      }
      for (const char* key : {"world_map_type", "world_map_pos_x", "world_map_pos_y",
                              "puzzle_map_rows", "puzzle_map_columns", "unlock_cost"}) {
        ASSERT_TRUE(v.HasMember(key) && v[key].IsInt()) << key;
      }
      ASSERT_TRUE(v.HasMember("tile_groups") && v["tile_groups"].IsArray());
      r.id = v["puzzle_id"].GetString();
      r.name = v["puzzle_name"].GetString();
      r.subtitle = v["sub_title"].GetString();
      r.type = v["world_map_type"].GetInt();
      r.x = v["world_map_pos_x"].GetInt();
      r.y = v["world_map_pos_y"].GetInt();
      r.rows = v["puzzle_map_rows"].GetInt();
      r.columns = v["puzzle_map_columns"].GetInt();
      r.cost = v["unlock_cost"].GetInt();
      for (const auto& g : v["tile_groups"].GetArray()) {
        ASSERT_TRUE(g.IsArray());
        std::vector<int> group;
        for (const auto& n : g.GetArray()) {
          ASSERT_TRUE(n.IsInt());
          group.push_back(n.GetInt());
        }
        r.groups.push_back(group);
      }
      records_.push_back(r);
    }
  }

  static std::vector<Record> records_;
  static assetgen::BoardSize board_;
  static assetgen::MapSize map_;
};

std::vector<Record> GeneratedContentTest::records_;
assetgen::BoardSize GeneratedContentTest::board_;
assetgen::MapSize GeneratedContentTest::map_;

TEST_F(GeneratedContentTest, PuzzleRecordsFollowTheDatabaseRules) {
  std::map<int, int> perType;
  std::set<std::string> ids;
  for (const auto& r : records_) {
    SCOPED_TRACE(r.id);
    ASSERT_FALSE(r.id.empty());
    for (char c : r.id) EXPECT_TRUE(isIdChar(c)) << "id character '" << c << "'";
    EXPECT_TRUE(ids.insert(r.id).second) << "duplicate id";
    EXPECT_FALSE(r.name.empty());
    EXPECT_FALSE(r.subtitle.empty());
    ASSERT_GE(r.type, 0);
    ASSERT_LE(r.type, 2);
    ++perType[r.type];
    EXPECT_GE(r.rows, 3);
    EXPECT_LE(r.rows, 8);
    EXPECT_GE(r.columns, 3);
    EXPECT_LE(r.columns, 10);
    if (r.type == 1) {
      EXPECT_GE(r.cost, 1);
      EXPECT_LE(r.cost, 3);
    } else {
      EXPECT_EQ(r.cost, 0);
    }
    const int n = r.rows * r.columns;
    std::set<int> grouped;
    for (const auto& g : r.groups) {
      EXPECT_GE(g.size(), 2u) << "a group of one means nothing";
      for (int t : g) {
        EXPECT_GE(t, 1);
        EXPECT_LE(t, n);
        EXPECT_TRUE(grouped.insert(t).second) << "tile " << t << " in two groups";
      }
    }
  }
  EXPECT_GE(records_.size(), 30u);
  EXPECT_GE(perType[0], 20);
  EXPECT_GE(perType[1], 6);
  EXPECT_GE(perType[2], 4);
}

TEST_F(GeneratedContentTest, CellsAreWholePixelsAndCloseToSquare) {
  for (const auto& r : records_) {
    SCOPED_TRACE(r.id);
    ASSERT_GT(r.rows, 0);
    ASSERT_GT(r.columns, 0);
    EXPECT_EQ(board_.width % r.rows, 0);
    EXPECT_EQ(board_.height % r.columns, 0);
    double aspect = double(board_.width) / r.rows / (double(board_.height) / r.columns);
    EXPECT_GE(aspect, 0.8);
    EXPECT_LE(aspect, 1.25);
  }
}

TEST_F(GeneratedContentTest, MarkersStandOnTheIslandApartFromEachOther) {
  const assetgen::worldmap::Island island(map_);
  for (size_t i = 0; i < records_.size(); ++i) {
    const auto& r = records_[i];
    SCOPED_TRACE(r.id);
    EXPECT_GT(island.inland(r.x, r.y), 40) << "marker at sea or on the beach";
    for (size_t j = 0; j < i; ++j) {
      // A marker is 68 points wide; 1.5 times that keeps the tap areas apart.
      double d = std::hypot(records_[j].x - r.x, records_[j].y - r.y);
      EXPECT_GE(d, 102) << "too close to " << records_[j].id;
    }
  }
}

TEST_F(GeneratedContentTest, EveryTileAndThumbnailExistsWithItsSize) {
  for (const auto& r : records_) {
    SCOPED_TRACE(r.id);
    const int cw = board_.width / r.rows, ch = board_.height / r.columns;
    for (int n = 1; n <= r.rows * r.columns; ++n) {
      auto tile = assetgen::draw::decodePng(resourceRoot() / tilePath(r.id, n));
      ASSERT_TRUE(tile) << tilePath(r.id, n);
      EXPECT_EQ(tile->width, cw) << n;
      EXPECT_EQ(tile->height, ch) << n;
    }
    // Nothing beyond the last tile: a stale tile would mean an outdated cut.
    EXPECT_FALSE(std::filesystem::exists(resourceRoot() / tilePath(r.id, r.rows * r.columns + 1)));
    for (const char* suffix : {"thumb", "world_map"}) {
      auto path = "content/puzzle/" + r.id + "/" + r.id + "_" + suffix + ".png";
      auto thumb = assetgen::draw::decodePng(resourceRoot() / path);
      ASSERT_TRUE(thumb) << path;
      EXPECT_EQ(thumb->width, thumb->height) << "thumbnails are shown on square frames";
    }
  }
}

// Width and height from a PNG's header; (0, 0) when the file is not a PNG.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[24] = {};
  if (!in.read(reinterpret_cast<char*>(b), sizeof b) || b[1] != 'P' || b[2] != 'N') return {0, 0};
  auto be = [&](int at) {
    return int(b[at]) << 24 | int(b[at + 1]) << 16 | b[at + 2] << 8 | b[at + 3];
  };
  return {be(16), be(20)};
}

// Pictures that exist once: the map and its sea (drawn at scale 2 by the game), the skeletons'
// atlas pages named after their atlas (their regions are measured in the page's pixels; the
// credits characters' pages, named apart, come at both densities) and the advert simulator's
// posters (the host fits them to the window whatever their size).
bool singleDensity(const std::filesystem::path& relative) {
  for (const char* folder : {"content/world_map/", "images/ads/"})
    if (relative.string().rfind(folder, 0) == 0) return true;
  auto atlas = resourceRoot() / relative;
  atlas.replace_extension(".atlas");
  if (!std::filesystem::exists(atlas)) return false;
  // A still picture may share its name with a skeleton: only the atlas's own page counts.
  std::ifstream in(atlas);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("page " + relative.filename().string() + " ") != std::string::npos;
}

TEST(GeneratedDensities, EveryPictureExistsAtBothScalesWithMatchingSizes) {
  const auto root = resourceRoot(), dense = root / "2x";
  size_t pairs = 0;
  for (const char* top : {"images", "content"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / top)) {
      if (!e.is_regular_file() || e.path().extension() != ".png") continue;
      const auto relative = std::filesystem::relative(e.path(), root);
      SCOPED_TRACE(relative.string());
      const auto plain = pngSize(e.path());
      ASSERT_GT(plain.first, 0);
      if (singleDensity(relative)) {
        EXPECT_FALSE(std::filesystem::exists(dense / relative)) << "drawn at scale 2 already";
        continue;
      }
      const auto twin = pngSize(dense / relative);
      EXPECT_EQ(twin.first, 2 * plain.first);
      EXPECT_EQ(twin.second, 2 * plain.second);
      ++pairs;
    }
  }
  // And nothing in the dense tree lacks its plain picture (the game would show it at 1× size
  // on dense screens only).
  for (const auto& e : std::filesystem::recursive_directory_iterator(dense)) {
    if (!e.is_regular_file()) continue;
    EXPECT_TRUE(std::filesystem::exists(root / std::filesystem::relative(e.path(), dense)))
        << e.path();
  }
  EXPECT_GT(pairs, 1700u);
}

// The two sets are one picture: a dense tile averaged over each 2 × 2 block is its plain tile.
TEST_F(GeneratedContentTest, DenseTilesShowThePlainTilesPicture) {
  for (const auto& r : records_) {
    for (int n : {1, r.rows * r.columns}) {
      SCOPED_TRACE(tilePath(r.id, n));
      auto plain = assetgen::draw::decodePng(resourceRoot() / tilePath(r.id, n));
      auto dense = assetgen::draw::decodePng(resourceRoot() / "2x" / tilePath(r.id, n));
      ASSERT_TRUE(plain && dense);
      ASSERT_EQ(dense->width, 2 * plain->width);
      int worst = 0;
      for (int y = 0; y < plain->height; ++y)
        for (int x = 0; x < plain->width; ++x)
          for (int c = 0; c < 3; ++c) {
            const int sum = dense->at(2 * x, 2 * y)[c] + dense->at(2 * x + 1, 2 * y)[c] +
                            dense->at(2 * x, 2 * y + 1)[c] + dense->at(2 * x + 1, 2 * y + 1)[c];
            worst = std::max(worst, std::abs((sum + 2) / 4 - plain->at(x, y)[c]));
          }
      EXPECT_LE(worst, 1);
    }
  }
}

// Straight comparison of the files, independent of the generator's own comparison.
int largestDifference(const assetgen::draw::Pixels& a, const assetgen::draw::Pixels& b) {
  if (a.rgba.size() != b.rgba.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) {
    worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  }
  return worst;
}

TEST_F(GeneratedContentTest, TileGroupsHoldOnlyTilesThatLookTheSame) {
  int groupsSeen = 0;
  for (const auto& r : records_) {
    SCOPED_TRACE(r.id);
    for (const auto& g : r.groups) {
      ++groupsSeen;
      std::vector<assetgen::draw::Pixels> tiles;
      for (int t : g) {
        auto tile = assetgen::draw::decodePng(resourceRoot() / tilePath(r.id, t));
        ASSERT_TRUE(tile);
        tiles.push_back(*tile);
      }
      for (size_t i = 0; i < tiles.size(); ++i) {
        for (size_t j = i + 1; j < tiles.size(); ++j) {
          EXPECT_LE(largestDifference(tiles[i], tiles[j]), 8)
              << "tiles " << g[i] << " and " << g[j] << " differ visibly";
        }
      }
    }
  }
  EXPECT_GT(groupsSeen, 0) << "no puzzle has a plain area at all";
}

TEST_F(GeneratedContentTest, IdenticalTilesAreAlwaysGroupedTogether) {
  // The other direction: a piece that is pixel for pixel another piece must be accepted on
  // that piece's cell, or the player is told a correct drop is wrong.
  for (const auto& r : records_) {
    SCOPED_TRACE(r.id);
    std::map<int, size_t> groupOf;
    for (size_t g = 0; g < r.groups.size(); ++g) {
      for (int t : r.groups[g]) groupOf[t] = g;
    }
    std::map<std::vector<uint8_t>, int> firstWithPixels;
    for (int n = 1; n <= r.rows * r.columns; ++n) {
      auto tile = assetgen::draw::decodePng(resourceRoot() / tilePath(r.id, n));
      ASSERT_TRUE(tile);
      auto [it, fresh] = firstWithPixels.emplace(tile->rgba, n);
      if (fresh) continue;
      ASSERT_TRUE(groupOf.count(n) && groupOf.count(it->second))
          << "tiles " << it->second << " and " << n << " are identical but not grouped";
      EXPECT_EQ(groupOf[n], groupOf[it->second]);
    }
  }
}

TEST_F(GeneratedContentTest, GameConfigurationFitsTheScreens) {
  rapidjson::Document config;
  loadEncrypted("config/game_config.json", config);
  ASSERT_TRUE(config.IsObject());
  ASSERT_TRUE(config.HasMember("android") && config["android"].IsObject());
  for (const char* key : {"store", "more_games"}) {
    ASSERT_TRUE(config["android"].HasMember(key) && config["android"][key].IsString()) << key;
    EXPECT_EQ(std::string(config["android"][key].GetString()).rfind("https://", 0), 0u) << key;
  }
  for (const char* key : {"world_map_width", "world_map_height", "puzzle_map_content_width",
                          "puzzle_map_content_height", "puzzle_map_rows", "puzzle_map_columns"}) {
    ASSERT_TRUE(config.HasMember(key) && config[key].IsInt()) << key;
  }
  // At the smallest zoom (0.79) the map still covers a tall 720 × 1560 window.
  EXPECT_GE(map_.width * 0.79, 720);
  EXPECT_GE(map_.height * 0.79, 1560);
  // On a 720 × 1280 screen the board (centred 22 points below the middle, with its 16-point
  // frame) stays between the header's thumbnail (180 + 2 × 8 points, centred 200 below the top)
  // and the 160-point tray centred 210 above the bottom.
  const double centre = 1280 / 2.0 - 22, frame = 16;
  EXPECT_LE(centre + board_.height / 2.0 + frame, 1280 - 200 - (180 / 2.0 + 8));
  EXPECT_GE(centre - board_.height / 2.0 - frame, 210 + 160 / 2.0);
  EXPECT_LE(board_.width + 2 * frame, 720);
}

TEST_F(GeneratedContentTest, PluginConfigurationHasTheAdsMembersWithTheirTypes) {
  rapidjson::Document config;
  loadEncrypted("config/plugin_config.json", config);
  ASSERT_TRUE(config.IsObject());
  ASSERT_TRUE(config.HasMember("android") && config["android"].HasMember("ads"));
  const auto& ads = config["android"]["ads"];
  ASSERT_TRUE(ads.IsObject());
  EXPECT_TRUE(ads["test"].IsInt());
  EXPECT_TRUE(ads["test_devices"].IsArray());
  EXPECT_TRUE(ads["auto_load_interval"].IsNumber());
  for (const char* key :
       {"app_id", "banner_unit_id", "interstitial_unit_id", "rewarded_video_unit_id"}) {
    EXPECT_TRUE(ads.HasMember(key) && ads[key].IsString()) << key;
  }
  ASSERT_TRUE(ads["placements"].IsObject() && ads["placements"]["vungle"].IsArray());
  for (const auto& p : ads["placements"]["vungle"].GetArray()) EXPECT_TRUE(p.IsString());
  // The desktop advert simulator's own settings, in a member of their own.
  ASSERT_TRUE(config.HasMember("desktop") && config["desktop"].HasMember("ads_simulator"));
  const auto& sim = config["desktop"]["ads_simulator"];
  for (const char* key : {"fill_rate", "failure_rate"}) {
    ASSERT_TRUE(sim[key].IsNumber()) << key;
    EXPECT_GE(sim[key].GetDouble(), 0.0) << key;
    EXPECT_LE(sim[key].GetDouble(), 1.0) << key;
  }
  EXPECT_LE(sim["load_delay_min"].GetDouble(), sim["load_delay_max"].GetDouble());
  EXPECT_GT(sim["video_length"].GetDouble(), 0.0);
}

TEST_F(GeneratedContentTest, EncryptedFilesArePrintableAndNeedTheKey) {
  for (const char* path :
       {"config/game_config.json", "config/plugin_config.json", "content/data/puzzle.json"}) {
    SCOPED_TRACE(path);
    std::string text = readAll(resourceRoot() / path);
    ASSERT_FALSE(text.empty());
    for (char c : text) {
      ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " is not printable";
    }
    EXPECT_EQ(text.find("puzzle_id"), std::string::npos) << "the plain JSON shows through";
  }
}

TEST_F(GeneratedContentTest, WavesAppearOnOpenSeaAndCloudsCrossTheMap) {
  rapidjson::Document deco;
  std::string text = readAll(resourceRoot() / "content/data/world_map_deco.json");
  ASSERT_FALSE(deco.Parse(text.c_str()).HasParseError());
  ASSERT_TRUE(deco["cloud_position_y"].IsArray());
  EXPECT_GE(deco["cloud_position_y"].Size(), 10u) << "10 clouds need 10 lanes";
  for (const auto& y : deco["cloud_position_y"].GetArray()) {
    ASSERT_TRUE(y.IsNumber());
    EXPECT_GT(y.GetDouble(), 0);
    EXPECT_LT(y.GetDouble(), map_.height);
  }
  const assetgen::worldmap::Island island(map_);
  ASSERT_TRUE(deco["wave_position"].IsArray());
  EXPECT_GE(deco["wave_position"].Size(), 30u);
  for (const auto& w : deco["wave_position"].GetArray()) {
    ASSERT_TRUE(w.IsArray() && w.Size() == 2 && w[0].IsNumber() && w[1].IsNumber());
    double x = w[0].GetDouble(), y = w[1].GetDouble();
    // The whole 130 × 20 wave box, from its lower-left anchor, lies on the map and at sea.
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + 130, map_.width);
    EXPECT_LE(y + 20, map_.height);
    for (double dx : {0.0, 130.0}) {
      for (double dy : {0.0, 20.0}) EXPECT_LT(island.inland(x + dx, y + dy), 0) << x << "," << y;
    }
  }
}

TEST_F(GeneratedContentTest, MusicLoopsLastAMinuteAndEffectsAreShort) {
  for (const char* file : {"sounds/bgm_01.mp3", "sounds/bgm_03.mp3"}) {
    auto info = tessaroam::test::readMp3Info(resourceRoot() / file);
    ASSERT_TRUE(info) << file;
    EXPECT_GE(info->seconds, 60.0) << file;
  }
  for (const char* file :
       {"sounds/effect_01.mp3", "sounds/effect_08.mp3", "sounds/effect_09.mp3"}) {
    auto info = tessaroam::test::readMp3Info(resourceRoot() / file);
    ASSERT_TRUE(info) << file;
    EXPECT_LE(info->seconds, 1.0) << file << ": an effect that answers a tap must be short";
  }
}

}  // namespace

namespace {

// The credits list every character picture once, each with a role and a name.
TEST(GeneratedCredits, EveryMemberHasAPictureRoleAndName) {
  rapidjson::Document doc;
  const std::string text = readAll(resourceRoot() / "content/data/credits.json");
  doc.Parse(text.c_str());
  ASSERT_TRUE(doc.IsObject() && doc.HasMember("members") && doc["members"].IsArray());
  std::set<std::string> images;
  for (const auto& member : doc["members"].GetArray()) {
    const std::string image = member["image"].GetString();
    EXPECT_TRUE(std::filesystem::exists(resourceRoot() / "images/main" / image)) << image;
    EXPECT_GT(member["role"].GetStringLength(), 0u);
    EXPECT_GT(member["name"].GetStringLength(), 0u);
    images.insert(image);
  }
  EXPECT_EQ(images.size(), 5u);
}

}  // namespace

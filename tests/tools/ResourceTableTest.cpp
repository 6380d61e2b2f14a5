// Every packaged file the game names exists in the generated tree and is what its name says:
// pictures decode as PNG, sounds are MP3 streams, fonts load, data files parse (after
// decryption where they are encrypted), skeletons come with their atlas and its pages.
//
// Pictures, sounds and skeletons are also loaded through the engine's own loaders (image
// decoding, the audio player on SDL's dummy driver, the skeleton and atlas parsers). Fonts are
// checked with FreeType only: the engine's labels need a running director to load one.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Image.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/tools/ResourceFiles.h"
#include "tools/assetgen/data/DataFiles.h"
#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/draw/Text.h"
#include "tools/assetgen/sound/Sounds.h"

namespace {

enum class Kind { Png, Mp3, Font, Json, EncryptedJson, Skeleton, Shader };

struct Resource {
  const char* path;
  Kind kind;
};
void PrintTo(const Resource& c, std::ostream* os) { *os << c.path; }

// Named in the game's resource table and the parts that use them. Keep one row per file.
const Resource kResources[] = {
    // Fonts and sounds of the shared resource table.
    {"fonts/Commodore.ttf", Kind::Font},
    {"fonts/Sabo-Filled.otf", Kind::Font},
    {"fonts/mania.ttf", Kind::Font},
    {"sounds/bgm_01.mp3", Kind::Mp3},
    {"sounds/bgm_03.mp3", Kind::Mp3},
    {"sounds/effect_01.mp3", Kind::Mp3},
    {"sounds/effect_08.mp3", Kind::Mp3},
    {"sounds/effect_09.mp3", Kind::Mp3},
    {"sounds/effect_10.mp3", Kind::Mp3},
    // Configuration and content data.
    {"config/game_config.json", Kind::EncryptedJson},
    {"config/plugin_config.json", Kind::EncryptedJson},
    {"content/data/puzzle.json", Kind::EncryptedJson},
    {"content/data/world_map_deco.json", Kind::Json},
    // World map pictures and animations.
    {"content/world_map/main_map.png", Kind::Png},
    {"content/world_map/main_map_wave.png", Kind::Png},
    {"content/world_map/coming_soon.png", Kind::Png},
    {"content/world_map/wave.png", Kind::Png},
    {"content/world_map/cloud.png", Kind::Png},
    {"content/world_map/wave.json", Kind::Skeleton},
    {"content/world_map/cloud.json", Kind::Skeleton},
    {"content/world_map/coming_soon.json", Kind::Skeleton},
    // The map markers' grey-scale effect.
    {"shaders/example_GreyScale.fsh", Kind::Shader},
    // The brand logo of the splash and the confetti of a solved puzzle.
    {"images/splash/vextrel_logo.json", Kind::Skeleton},
    {"images/game/get_powder.json", Kind::Skeleton},
    {"images/main/main_character_01.json", Kind::Skeleton},
    {"images/main/main_character_02.json", Kind::Skeleton},
    {"images/main/main_character_03.json", Kind::Skeleton},
    {"images/main/main_character_04.json", Kind::Skeleton},
    {"images/main/main_character_05.json", Kind::Skeleton},
    // Interface pictures under images/ (one row each).
    {"images/common/common_bg_cover.png", Kind::Png},
    {"images/common/common_banner_bg.png", Kind::Png},
    {"images/common/common_btn_bgm_on.png", Kind::Png},
    {"images/common/common_btn_bgm_off.png", Kind::Png},
    {"images/common/common_btn_effect_on.png", Kind::Png},
    {"images/common/common_btn_effect_off.png", Kind::Png},
    {"images/main/main_title.png", Kind::Png},
    {"images/main/main_title_marker.png", Kind::Png},
    {"images/main/main_touch_screen.png", Kind::Png},
    {"images/main/main_btn_setting.png", Kind::Png},
    {"images/main/main_bg_ui_difficulty.png", Kind::Png},
    {"images/main/main_btn_easy.png", Kind::Png},
    {"images/main/main_btn_normal.png", Kind::Png},
    {"images/main/main_btn_hard.png", Kind::Png},
    {"images/main/main_ui_view_ads_bottom.png", Kind::Png},
    {"images/main/main_ui_view_ads_cover.png", Kind::Png},
    {"images/main/main_btn_view_ads.png", Kind::Png},
    {"images/main/main_ui_view_ads.png", Kind::Png},
    {"images/main/main_icon_airplane.png", Kind::Png},
    {"images/main/main_star1.png", Kind::Png},
    {"images/main/main_star2.png", Kind::Png},
    {"images/main/main_star3.png", Kind::Png},
    {"images/main/main_more_games.png", Kind::Png},
    {"images/main/main_title_vextrel.png", Kind::Png},
    {"images/main/main_character_01.png", Kind::Png},
    {"images/main/main_character_02.png", Kind::Png},
    {"images/main/main_character_03.png", Kind::Png},
    {"images/main/main_character_04.png", Kind::Png},
    {"images/main/main_character_05.png", Kind::Png},
    {"images/game/game_bg_boarding_pass.png", Kind::Png},
    {"images/game/game_btn_pause.png", Kind::Png},
    {"images/game/game_btn_magnifier.png", Kind::Png},
    {"images/game/game_icon_star.png", Kind::Png},
    {"images/game/game_btn_goodjob.png", Kind::Png},
    {"images/game/game_stamp_clear.png", Kind::Png},
    {"images/game/game_ui_incorrect_puzzle.png", Kind::Png},
    {"images/game/tutorial_focus_circle.png", Kind::Png},
    {"images/game/tutorial_arrow.png", Kind::Png},
    {"images/game/tutorial_hand_normal.png", Kind::Png},
    {"images/game/tutorial_hand_press.png", Kind::Png},
    {"images/game/tutorial_drag_and_drop.png", Kind::Png},
    {"images/game/tutorial_scroll.png", Kind::Png},
    {"images/game/tutorial_scroll_arrow.png", Kind::Png},
    {"images/game/tutorial_tip.png", Kind::Png},
    {"images/game/tutorial_thumbnail_desc_01.png", Kind::Png},
    {"images/game/tutorial_thumbnail_desc_02.png", Kind::Png},
    {"images/game/balloon_boost1.png", Kind::Png},
    {"images/game/balloon_boost2.png", Kind::Png},
    {"images/game/QTV_popup_bg_boost.png", Kind::Png},
    {"images/game/QTV_popup_title_boost.png", Kind::Png},
    {"images/game/btn_boost.png", Kind::Png},
    {"images/game/QTV_popup_bg_rate_us.png", Kind::Png},
    {"images/game/QTV_popup_title_rate_us.png", Kind::Png},
    {"images/game/btn_go.png", Kind::Png},
    {"images/pause/pause_bg.png", Kind::Png},
    {"images/pause/pause_btn_tutorial.png", Kind::Png},
    {"images/pause/pause_btn_retry.png", Kind::Png},
    {"images/pause/pause_btn_map.png", Kind::Png},
    {"images/setting/setting_bg.png", Kind::Png},
    {"images/setting/setting_btn_vextrel.png", Kind::Png},
    {"images/setting/scratch_setting_btn_vextrel.png", Kind::Png},
    {"images/exit/exit_bg.png", Kind::Png},
    {"images/exit/exit_btn_exit.png", Kind::Png},
    {"images/exit/exit_btn_stay.png", Kind::Png},
    {"images/update/scratch_update_bg.png", Kind::Png},
};

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ResourceTableTest : public testing::TestWithParam<Resource> {
 protected:
  static void SetUpTestSuite() { player_ = engine::AudioPlayer::create(queue_); }
  static void TearDownTestSuite() {
    if (player_) player_->end();
    player_.reset();
    queue_.runPending();
  }
  static engine::MainThreadQueue queue_;
  static std::unique_ptr<engine::AudioPlayer> player_;
};

engine::MainThreadQueue ResourceTableTest::queue_;
std::unique_ptr<engine::AudioPlayer> ResourceTableTest::player_;

TEST_P(ResourceTableTest, ExistsAndIsWhatItsNameSays) {
  const Resource& r = GetParam();
  const auto file = tessaroam::test::resourceRoot() / r.path;
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
  ASSERT_GT(std::filesystem::file_size(file), 0u) << file;
  switch (r.kind) {
    case Kind::Png: {
      auto pixels = assetgen::draw::decodePng(file);
      ASSERT_TRUE(pixels) << "not a PNG: " << file;
      EXPECT_GT(pixels->width, 0);
      engine::Image image;
      ASSERT_TRUE(image.initWithImageFile(file.string())) << "the engine cannot decode " << file;
      EXPECT_EQ(image.getWidth(), pixels->width);
      EXPECT_EQ(image.getHeight(), pixels->height);
      break;
    }
    case Kind::Mp3: {
      auto info = tessaroam::test::readMp3Info(file);
      ASSERT_TRUE(info) << "not an MP3 stream: " << file;
      EXPECT_EQ(info->sampleRate, 44100);
      ASSERT_TRUE(player_);
      // The engine's decoder plays the whole stream (up to the encoder's delay and padding).
      EXPECT_NEAR(player_->getDuration(file.string()), info->seconds, 0.1) << file;
      break;
    }
    case Kind::Font: {
      EXPECT_TRUE(assetgen::draw::Font::load(file)) << "FreeType cannot load " << file;
      // The Open Font Licence travels with the font, in the folder that ships it.
      const auto licence = file.parent_path() / "LICENSES" / (file.filename().string() + ".txt");
      const std::string text = readAll(licence);
      EXPECT_NE(text.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos) << licence;
      EXPECT_NE(text.find("Copyright"), std::string::npos) << licence;
      break;
    }
    case Kind::Json: {
      rapidjson::Document doc;
      std::string text = readAll(file);
      EXPECT_FALSE(doc.Parse(text.c_str()).HasParseError()) << file;
      break;
    }
    case Kind::EncryptedJson: {
      std::string plain = assetgen::decryptPackaged(readAll(file));
      ASSERT_FALSE(plain.empty()) << "does not decrypt with the data key: " << file;
      rapidjson::Document doc;
      EXPECT_FALSE(doc.Parse(plain.c_str()).HasParseError()) << file;
      break;
    }
    case Kind::Skeleton: {
      std::string text = readAll(file), error;
      EXPECT_TRUE(engine::SkeletonJson::parse(text, 1.f, &error))
          << "the engine rejects " << file << ": " << error;
      auto atlas = file;
      atlas.replace_extension(".atlas");
      ASSERT_TRUE(std::filesystem::is_regular_file(atlas)) << atlas;
      EXPECT_TRUE(engine::Atlas::parse(readAll(atlas), &error))
          << "the engine rejects " << atlas << ": " << error;
      // "page <file> <w> <h>" names a picture beside the atlas; it must decode at that size,
      // and every "region <name> <x> <y> <w> <h>" after it must lie on it.
      std::istringstream lines(readAll(atlas));
      std::string line;
      int pages = 0, pageW = 0, pageH = 0;
      while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word, name;
        words >> word;
        if (word == "page") {
          words >> name >> pageW >> pageH;
          ++pages;
          auto page = assetgen::draw::decodePng(atlas.parent_path() / name);
          ASSERT_TRUE(page) << "atlas page " << name << " of " << atlas;
          EXPECT_EQ(page->width, pageW) << name;
          EXPECT_EQ(page->height, pageH) << name;
        } else if (word == "region") {
          int x = -1, y = -1, w = 0, h = 0;
          std::string rotate;
          words >> name >> x >> y >> w >> h >> rotate;
          if (rotate == "rotate") std::swap(w, h);
          EXPECT_TRUE(pages > 0 && x >= 0 && y >= 0 && x + w <= pageW && y + h <= pageH)
              << "region " << name << " of " << atlas;
        }
      }
      EXPECT_GT(pages, 0) << atlas;
      break;
    }
    case Kind::Shader: {
      // Written for the engine's built-in vertex shader: its varyings and sampler.
      std::string text = readAll(file);
      for (const char* name : {"varying vec4 v_color", "varying vec2 v_texCoord",
                               "uniform sampler2D u_texture", "gl_FragColor"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
      }
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, ResourceTableTest, testing::ValuesIn(kResources),
                         [](const testing::TestParamInfo<Resource>& info) {
                           std::string name = info.param.path;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The music loops restart without a gap: the engine decodes each file to exactly the bars it was
// composed of, the encoder's delay and padding trimmed (an untrimmed stream is some 1,100 to
// 2,200 samples, 25 to 50 ms, longer).
TEST(MusicLoops, DecodeToExactlyTheirBars) {
  engine::MainThreadQueue queue;
  auto player = engine::AudioPlayer::create(queue);
  ASSERT_TRUE(player);
  const std::pair<const char*, assetgen::sound::Music> pieces[] = {
      {"sounds/bgm_01.mp3", assetgen::sound::Music::Main},
      {"sounds/bgm_03.mp3", assetgen::sound::Music::Game}};
  for (const auto& [file, piece] : pieces) {
    const double composed = assetgen::sound::musicForm(piece).seconds();
    EXPECT_NEAR(player->getDuration((tessaroam::test::resourceRoot() / file).string()), composed,
                0.002)
        << file;
  }
  player->end();
  queue.runPending();
}

}  // namespace

/*
 * Tests how picture names are built for puzzles and languages, and how the splash and the map
 * load, pack, hand over and drop those pictures. The path tests only compare strings, while the
 * texture tests write small PNG files into a scratch resource folder and use the real cache.
 * Background results arrive through the main-thread queue, so a test has to pump that queue before
 * it can see them. Large map pictures become textures of their own, and small ones go onto shared
 * pages that have a single owner at a time. The singletons carry state, so each fixture takes down
 * what it put in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/GameConstants.h"
#include "data/ContentResourceHelper.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePageGroup.h"
#include "tests/data/DataTestSupport.h"

namespace tessaroam::test {
namespace {

// The default board of 4 × 6 has 24 cells, numbered from 1 in the tile pictures.
PuzzleData puzzle(const std::string& id, int rows = 4, int columns = 6) {
  PuzzleData data;
  data.puzzleId = id;
  data.rows = rows;
  data.columns = columns;
  return data;
}

// Fetches the instance anew on each call, so no test holds a pointer across destroyInstance().
ContentResourceHelper* helper() { return ContentResourceHelper::getInstance(); }

TEST(ContentResourceHelperPaths, BuildThePicturePathsOfAPuzzle) {
  const PuzzleData p01 = puzzle("p01");
  EXPECT_EQ(helper()->getPuzzleThumbnailImage(p01, THUMB), "content/puzzle/p01/p01_thumb.png");
  EXPECT_EQ(helper()->getPuzzleThumbnailImage(p01, WORLD_MAP),
            "content/puzzle/p01/p01_world_map.png");
  // A value that matches no thumbnail kind, above or below the range, gives an empty path instead
  // of a made-up file name.
  EXPECT_EQ(helper()->getPuzzleThumbnailImage(p01, static_cast<PuzzleThumbnailType>(2)), "");
  EXPECT_EQ(helper()->getPuzzleThumbnailImage(p01, static_cast<PuzzleThumbnailType>(-1)), "");
  EXPECT_EQ(helper()->getPuzzleThumbnailImage(p01, std::string("big")),
            "content/puzzle/p01/p01_big.png");
  // Tile numbers are padded with zeros to at least three digits and never cut: 7 becomes 007, 24
  // becomes 024 and 1234 stays whole.
  EXPECT_EQ(helper()->getPuzzleTileImage(p01, 7), "content/puzzle/p01/p01_tile_007.png");
  EXPECT_EQ(helper()->getPuzzleTileImage(p01, 24), "content/puzzle/p01/p01_tile_024.png");
  EXPECT_EQ(helper()->getPuzzleTileImage(p01, 1234), "content/puzzle/p01/p01_tile_1234.png");
  // A format directive inside an id is text, not a directive.
  EXPECT_EQ(helper()->getPuzzleTileImage(puzzle("%s%d"), 1),
            "content/puzzle/%s%d/%s%d_tile_001.png");
  ContentResourceHelper::destroyInstance();
}

// Stands in for the platform so that a test can choose the language. The other answers are fixed,
// as the image lookup is tested on the language code alone.
class LanguageServices : public engine::PlatformServices {
 public:
  explicit LanguageServices(std::string code) : code_(std::move(code)) {}
  bool openURL(const std::string&) override { return false; }
  void showMessageBox(const std::string&, const std::string&) override {}
  std::string getCurrentLanguageCode() const override { return code_; }
  std::string getPlatformName() const override { return "test"; }

 private:
  std::string code_;
};

struct LocalizedCase {
  const char* language;
  const char* name;
  const char* expected;
};
void PrintTo(const LocalizedCase& c, std::ostream* os) { *os << c.language << ": " << c.name; }

class LocalizedImage : public testing::TestWithParam<LocalizedCase> {
 protected:
  // The installed services object is a local of the test body, so the pointer to it has to be
  // withdrawn before another test asks for the language.
  void TearDown() override { engine::PlatformServices::install(nullptr); }
};

TEST_P(LocalizedImage, PicksTheKoreanOrTheEnglishVariant) {
  LanguageServices services(GetParam().language);
  engine::PlatformServices::install(&services);
  EXPECT_EQ(ResourceHelper::getLocalizedImage(GetParam().name), GetParam().expected);
}

// Languages other than Korean fall back to English, as "fr" shows. The suffix goes in front of
// ".png", a name without that ending stays as it is, and each occurrence is replaced: "a.png.png"
// turns into "a_en.png_en.png".
INSTANTIATE_TEST_SUITE_P(Languages, LocalizedImage,
                         testing::Values(LocalizedCase{"ko", "title.png", "title_ko.png"},
                                         LocalizedCase{"en", "title.png", "title_en.png"},
                                         LocalizedCase{"fr", "images/main/title.png",
                                                       "images/main/title_en.png"},
                                         LocalizedCase{"ko", "title", "title"},
                                         LocalizedCase{"en", "a.png.png", "a_en.png_en.png"}));

// Mocks the complete player interface, although only preload is expected. Under StrictMock a call
// to any other method fails the test.
class RecordingAudioPlayer : public engine::AudioPlayer {
 public:
  MOCK_METHOD(int, play2d, (const std::string&, bool, float), (override));
  MOCK_METHOD(void, setVolume, (int, float), (override));
  MOCK_METHOD(float, getVolume, (int), (const, override));
  MOCK_METHOD(void, pause, (int), (override));
  MOCK_METHOD(void, resume, (int), (override));
  MOCK_METHOD(void, stop, (int), (override));
  MOCK_METHOD(void, pauseAll, (), (override));
  MOCK_METHOD(void, resumeAll, (), (override));
  MOCK_METHOD(void, stopAll, (), (override));
  MOCK_METHOD(float, getDuration, (int), (const, override));
  MOCK_METHOD(float, getDuration, (const std::string&), (override));
  MOCK_METHOD(engine::AudioState, getState, (int), (const, override));
  MOCK_METHOD(void, setFinishCallback, (int, FinishCallback), (override));
  MOCK_METHOD(std::vector<int>, getPlayingAudioIds, (const std::string&), (const, override));
  MOCK_METHOD(void, preload, (const std::string&, PreloadCallback), (override));
  MOCK_METHOD(void, uncache, (const std::string&), (override));
  MOCK_METHOD(void, uncacheAll, (), (override));
  MOCK_METHOD(void, end, (), (override));
};

TEST(ResourceHelperPreload, DecodesTheTwoTunesAndTheClickInOrder) {
  auto player = std::make_unique<testing::StrictMock<RecordingAudioPlayer>>();
  {
    // Expectations set while this object lives must be met in the order written. With the block
    // closed, later ones would be free of that order.
    testing::InSequence order;
    EXPECT_CALL(*player, preload(SOUND_BGM_MAIN, testing::_));
    EXPECT_CALL(*player, preload(SOUND_BGM_GAME, testing::_));
    EXPECT_CALL(*player, preload(SOUND_CLICK, testing::_));
  }
  // Ownership moves away here and leaves the local pointer null, so the expectations have to be
  // set before this line.
  engine::AudioPlayer::setInstance(std::move(player));
  ResourceHelper::preload();
  // gmock checks for missing calls when the mock is destroyed, so this ends the ordered part of
  // the test before the run without a player.
  engine::AudioPlayer::destroyInstance();
  // Without an audio device the splash goes on.
  ResourceHelper::preload();
}

class ContentTextures : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    // Engine objects made by create-style calls need a pool to be released into, and no
    // application loop provides one here.
    pool_ = std::make_unique<engine::AutoreleasePool>();
  }
  void TearDown() override {
    // The map's pages a test left behind go before the cache they are registered in.
    ContentResourceHelper::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::Director::destroyInstance();
    // The pool goes after the cache and the director, and the base class comes last because it
    // resets the store and the search paths.
    pool_.reset();
    DataFixture::TearDown();
  }
  // Writes a 4 × 4 picture under the resource folder, which is on the search path, so the same
  // relative name serves for writing and for loading.
  void writePng(const std::string& name) {
    const std::uint8_t pixels[4 * 4 * 4] = {};
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels, 4, 4, false));
    std::filesystem::create_directories((resources_ / name).parent_path());
    ASSERT_TRUE(image.saveToFile((resources_ / name).string()));
  }
  // Looks only for a texture of its own under that name. Pictures on shared pages are found
  // through findPacked instead.
  bool cached(const std::string& name) const {
    return engine::TextureCache::getInstance()->getTextureForKey(name) != nullptr;
  }
  // Runs queued main-thread work on the test's thread until the condition holds. The condition is
  // tested before the deadline, so one that is already true returns at once. After ten seconds the
  // result is false, and callers assert on it so that a lost result can't hang the run.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::Director::getInstance()->getMainThreadQueue().runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::unique_ptr<engine::AutoreleasePool> pool_;
};

TEST_F(ContentTextures, PreloadLoadsEverythingInTheBackgroundTheMapPicturesFirst) {
  for (const char* name :
       {"main_map.png", "main_map_wave.png", "coming_soon.png", "wave.png", "cloud.png"})
    writePng(DIR_CONTENT_WORLD_MAP + name);
  writePng(DIR_IMAGES_MAIN + "main_star1.png");
  writePng("content/puzzle/p01/p01_world_map.png");
  writePng("content/puzzle/p02/p02_world_map.png");
  writePng("content/puzzle/p01/p01_thumb.png");
  // p03 has no picture on disk, which makes it the missing thumbnail of this test.
  writePuzzles(R"([{"puzzle_id":"p01"},{"puzzle_id":"p02"},{"puzzle_id":"p03"}])");
  loadDatabase();

  // Nothing is decoded on the calling thread: results only arrive through the main-thread queue.
  int reported = 0;
  bool bothInWhenReported = false;
  helper()->preload([&] {
    ++reported;
    // The cache is sampled inside the callback. A check after the wait would pass even if the
    // report had come before the two pictures were in.
    bothInWhenReported = cached(DIR_CONTENT_WORLD_MAP + "main_map.png") &&
                         cached(DIR_CONTENT_WORLD_MAP + "main_map_wave.png");
  });
  // The queue hasn't been pumped yet, so neither textures nor the report can have arrived, however
  // fast the loader threads are.
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 0u);
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(ContentResourceHelper::takeMapPages(), nullptr) << "not packed yet";
  ASSERT_TRUE(
      pumpUntil([] { return engine::TextureCache::getInstance()->getPendingAsyncCount() == 0; }));
  EXPECT_EQ(reported, 1);
  EXPECT_TRUE(bothInWhenReported);
  // The two large pictures are textures of their own; the map's small ones are on its pages.
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 2u);
  const std::vector<std::string> packed = {
      DIR_CONTENT_WORLD_MAP + "coming_soon.png", DIR_CONTENT_WORLD_MAP + "wave.png",
      DIR_CONTENT_WORLD_MAP + "cloud.png",       DIR_IMAGES_MAIN + "main_star1.png",
      "content/puzzle/p01/p01_world_map.png",    "content/puzzle/p02/p02_world_map.png"};
  for (const std::string& name : packed)
    EXPECT_TRUE(engine::TextureCache::getInstance()->findPacked(name)) << name;
  // Each map thumbnail has its grey copy beside it, for the markers of unfinished puzzles.
  for (const char* id : {"p01", "p02"}) {
    // Only the id is filled in: the grey marker's name is found without the board size.
    PuzzleData data;
    data.puzzleId = id;
    EXPECT_TRUE(engine::TextureCache::getInstance()->findPacked(
        ContentResourceHelper::getGreyMarkerImage(data)))
        << id;
  }
  // Only map thumbnails are packed; a missing one (p03) is skipped.
  EXPECT_FALSE(engine::TextureCache::getInstance()->findPacked("content/puzzle/p01/p01_thumb.png"));

  // A second splash keeps the textures and the pages it finds, and still hears back.
  auto* wave = engine::TextureCache::getInstance()->getTextureForKey(DIR_CONTENT_WORLD_MAP +
                                                                     "main_map_wave.png");
  // The callback captures a local by reference, so the wait that follows must see it run before
  // the test returns.
  helper()->preload([&] { ++reported; });
  ASSERT_TRUE(pumpUntil([&] { return reported == 2; }));
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(DIR_CONTENT_WORLD_MAP +
                                                                  "main_map_wave.png"),
            wave);
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 2u);

  // The map takes the pages once; from then on they are its own.
  engine::RefPtr<engine::TexturePageGroup> pages = ContentResourceHelper::takeMapPages();
  ASSERT_TRUE(pages);
  // Six pictures and a grey copy for each of the two map thumbnails make eight keys.
  EXPECT_EQ(pages->getPackedKeys().size(), packed.size() + 2) << "the pictures and two grey copies";
  EXPECT_EQ(ContentResourceHelper::takeMapPages(), nullptr);
  // Releasing the pages takes their names out of the cache, even though the group object is still
  // held here.
  pages->releasePages();
  EXPECT_FALSE(engine::TextureCache::getInstance()->findPacked(DIR_CONTENT_WORLD_MAP + "wave.png"));
}

TEST_F(ContentTextures, PreloadWithoutTheMapPicturesGoesOnAndStillReports) {
  writePng("content/puzzle/p01/p01_world_map.png");
  writePng(DIR_CONTENT_WORLD_MAP + "main_map.png");
  // The sea layer is there but damaged: it fails in the loader, as a missing file would.
  std::filesystem::create_directories(resources_ / DIR_CONTENT_WORLD_MAP);
  std::ofstream(resources_ / (DIR_CONTENT_WORLD_MAP + "main_map_wave.png")) << "not a picture";
  writePuzzles(R"([{"puzzle_id":"p01"}])");
  loadDatabase();
  int reported = 0;
  helper()->preload([&] { ++reported; });
  // The report and the end of the loading are separate events, so both are awaited before the
  // pages are looked at.
  ASSERT_TRUE(pumpUntil([&] {
    return reported == 1 && engine::TextureCache::getInstance()->getPendingAsyncCount() == 0;
  }));
  EXPECT_TRUE(
      engine::TextureCache::getInstance()->findPacked("content/puzzle/p01/p01_world_map.png"));
  EXPECT_TRUE(cached(DIR_CONTENT_WORLD_MAP + "main_map.png"));
  // Only the main map counts: the damaged layer left no entry, and the thumbnail is on a page.
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 1u);

  // Without a callback (the engine's own start of the loads) nothing is owed to anyone.
  helper()->preload();
  // The first callback would raise the counter again if it had been kept, so the count of 1 below
  // also shows that it runs once.
  ASSERT_TRUE(
      pumpUntil([] { return engine::TextureCache::getInstance()->getPendingAsyncCount() == 0; }));
  EXPECT_EQ(reported, 1);
}

// A map made without a splash before it (or after the pages were taken, or before they are
// ready) packs its pictures itself.
TEST_F(ContentTextures, MapPagesWithoutAPreloadArePackedOnTheSpot) {
  writePng("content/puzzle/p01/p01_world_map.png");
  writePng(DIR_CONTENT_WORLD_MAP + "cloud.png");
  writePuzzles(R"([{"puzzle_id":"p01"}])");
  loadDatabase();
  // No queue is pumped between this call and the checks, so the packing has to be finished when it
  // returns.
  engine::RefPtr<engine::TexturePageGroup> pages = ContentResourceHelper::makeMapPages();
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->getPackedKeys().size(), 3u) << "the thumbnail, its grey copy and the cloud";
  EXPECT_TRUE(engine::TextureCache::getInstance()->findPacked(DIR_CONTENT_WORLD_MAP + "cloud.png"));
  // Emptying the cache of these names lets the second half start from the same state as the first.
  pages->releasePages();

  // A map made while the splash's packing is still decoding packs on the spot; the late
  // packing then adds nothing, and no half-made pages are left for a later map.
  helper()->preload();
  // Called before any pumping, so the splash's results cannot have been delivered yet.
  pages = ContentResourceHelper::makeMapPages();
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->getPackedKeys().size(), 3u);
  ASSERT_TRUE(
      pumpUntil([] { return engine::TextureCache::getInstance()->getPendingAsyncCount() == 0; }));
  EXPECT_EQ(ContentResourceHelper::takeMapPages(), nullptr);
  // Three, not six: the late packing did not register the same pictures a second time.
  EXPECT_EQ(engine::TextureCache::getInstance()->getPackedCount(), 3u);
  pages->releasePages();
}

TEST_F(ContentTextures, RemovingAPuzzlesTexturesKeepsItsMapThumbnail) {
  const PuzzleData p01 = puzzle("p01", 4, 6);
  auto* cache = engine::TextureCache::getInstance();
  // Four names here and the 24 tiles below make 28 textures. The thumbnail and the tiles go, 25 in
  // all, which leaves the 3 expected further down.
  std::vector<std::string> names = {helper()->getPuzzleThumbnailImage(p01, THUMB),
                                    helper()->getPuzzleThumbnailImage(p01, WORLD_MAP),
                                    helper()->getPuzzleTileImage(p01, 25),
                                    helper()->getPuzzleThumbnailImage(puzzle("p02"), THUMB)};
  for (int n = 1; n <= 24; ++n) names.push_back(helper()->getPuzzleTileImage(p01, n));
  for (const auto& name : names) {
    writePng(name);
    // addImage loads at once on this thread, so no pumping is needed before the removal.
    ASSERT_NE(cache->addImage(name), nullptr) << name;
  }

  helper()->removePuzzleTexture(p01);
  EXPECT_FALSE(cached(helper()->getPuzzleThumbnailImage(p01, THUMB)));
  for (int n = 1; n <= 24; ++n) EXPECT_FALSE(cached(helper()->getPuzzleTileImage(p01, n))) << n;
  EXPECT_TRUE(cached(helper()->getPuzzleThumbnailImage(p01, WORLD_MAP)));
  EXPECT_TRUE(cached(helper()->getPuzzleTileImage(p01, 25)));  // not a cell of a 4 × 6 board
  EXPECT_TRUE(cached(helper()->getPuzzleThumbnailImage(puzzle("p02"), THUMB)));
  EXPECT_EQ(cache->getTextureCount(), 3u);

  // A repeated removal meets names that are no longer cached and must leave the other three
  // textures alone.
  helper()->removePuzzleTexture(p01);  // nothing left to remove
  EXPECT_EQ(cache->getTextureCount(), 3u);
}

}  // namespace
}  // namespace tessaroam::test

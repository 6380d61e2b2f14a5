#include "data/ContentResourceHelper.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/GameConstants.h"
#include "data/Database.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePageGroup.h"
#include "engine/storage/FileSystem.h"
#include "quillox/utils/Log.h"
#include "quillox/utils/QXStringUtils.h"
#include "quillox/utils/QXSystemUtils.h"

namespace {

ContentResourceHelper* gInstance = nullptr;
constexpr const char* MAP_PAGES_NAME = "map";
// The map's pages as the splash packs them, until the map takes them.
engine::RefPtr<engine::TexturePageGroup> gMapPages;

// Unfinished puzzles show their marker grey: a grey copy of each map thumbnail goes on the
// pages beside it, so grey and coloured markers draw in one batch with one program.
engine::TexturePageGroup::Copies greyMarkerCopies() {
  engine::TexturePageGroup::Copies copies;
  copies.tag = ContentResourceHelper::GREY_COPY_TAG;
  copies.recolour = [](engine::Image& image) { image.convertToGreyScale(); };
  copies.wanted = [](const std::string& file) { return file.rfind(DIR_CONTENT_PUZZLE, 0) == 0; };
  return copies;
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  const int size = std::snprintf(nullptr, 0, pattern, args...);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern, args...);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// The main scene opens on the map and its wave layer. They are the largest pictures of the game
// and their PNG decodes (some 15 ms each) were most of the splash's loading time, so they go to
// the texture loader first, ahead of everything else, and decode while the logo plays. Textures
// made by the loader know their file, so neither keeps a copy of its pixels for a lost context.
void loadMapPictures(engine::TextureCache* cache, std::function<void()> loaded) {
  struct Waiting {
    int left = 2;
    std::function<void()> loaded;
  };
  auto waiting = std::make_shared<Waiting>();
  waiting->loaded = std::move(loaded);
  for (const char* name : {"main_map.png", "main_map_wave.png"})
    cache->addImageAsync(DIR_CONTENT_WORLD_MAP + name, [waiting](engine::Texture2D*) {
      if (--waiting->left == 0 && waiting->loaded) waiting->loaded();
    });
}

}  // namespace

ContentResourceHelper* ContentResourceHelper::getInstance() {
  if (!gInstance) gInstance = new ContentResourceHelper();
  return gInstance;
}

void ContentResourceHelper::destroyInstance() {
  gMapPages = nullptr;
  delete gInstance;
  gInstance = nullptr;
}

std::string ContentResourceHelper::getPuzzleThumbnailImage(const PuzzleData& data,
                                                           PuzzleThumbnailType type) {
  switch (type) {
    case THUMB:
      return getPuzzleThumbnailImage(data, std::string("thumb"));
    case WORLD_MAP:
      return getPuzzleThumbnailImage(data, std::string("world_map"));
  }
  return {};
}

std::string ContentResourceHelper::getPuzzleThumbnailImage(const PuzzleData& data,
                                                           const std::string& suffix) {
  return DIR_CONTENT_PUZZLE +
         format("%s/%s_%s.png", data.puzzleId.c_str(), data.puzzleId.c_str(), suffix.c_str());
}

std::string ContentResourceHelper::getGreyMarkerImage(const PuzzleData& data) {
  return engine::TexturePageGroup::copyName(getPuzzleThumbnailImage(data, WORLD_MAP),
                                            GREY_COPY_TAG);
}

std::string ContentResourceHelper::getPuzzleTileImage(const PuzzleData& data, int n) {
  return DIR_CONTENT_PUZZLE +
         format("%s/%s_tile_%03d.png", data.puzzleId.c_str(), data.puzzleId.c_str(), n);
}

std::vector<std::string> ContentResourceHelper::getMapPageImages() {
  std::vector<std::string> files;
  for (const PuzzleData& data : Database::getPuzzles())
    files.push_back(getPuzzleThumbnailImage(data, WORLD_MAP));
  for (const char* name : {"main_icon_airplane.png", "main_star1.png", "main_star2.png",
                           "main_star3.png", "main_ui_view_ads.png"})
    files.push_back(DIR_IMAGES_MAIN + name);
  for (const char* name : {"wave.png", "cloud.png", "coming_soon.png"})
    files.push_back(DIR_CONTENT_WORLD_MAP + name);
  return files;
}

void ContentResourceHelper::preload(std::function<void()> mapPicturesLoaded) {
  const double start = QXSystemUtils::getCurrentTimeSeconds();
  auto* cache = engine::TextureCache::getInstance();
  loadMapPictures(cache, std::move(mapPicturesLoaded));
  // The map's small pictures go straight onto its pages: decoded on the loader thread and
  // packed on the main thread while the logo plays, so that the map neither decodes them
  // again nor holds a texture of each. A second splash keeps the pages a first one made.
  if (!gMapPages) {
    gMapPages = engine::TexturePageGroup::create(MAP_PAGES_NAME);
    if (gMapPages) gMapPages->addImagesAsync(getMapPageImages(), nullptr, greyMarkerCopies());
  }
  quillox::Log::d("ContentResourceHelper::preload time: %f",
                  QXSystemUtils::getCurrentTimeSeconds() - start);
}

engine::RefPtr<engine::TexturePageGroup> ContentResourceHelper::takeMapPages() {
  if (!gMapPages || gMapPages->isLoading()) return nullptr;
  return std::exchange(gMapPages, nullptr);
}

engine::RefPtr<engine::TexturePageGroup> ContentResourceHelper::makeMapPages() {
  if (engine::RefPtr<engine::TexturePageGroup> preloaded = takeMapPages()) return preloaded;
  // Still decoding: the pages made here hold the pictures, and the late ones pack nothing.
  if (gMapPages) {
    gMapPages->releasePages();
    gMapPages = nullptr;
  }
  engine::RefPtr<engine::TexturePageGroup> pages = engine::TexturePageGroup::create(MAP_PAGES_NAME);
  if (pages) pages->addImages(getMapPageImages(), greyMarkerCopies());
  return pages;
}

void ContentResourceHelper::removePuzzleTexture(const PuzzleData& data) {
  auto* cache = engine::TextureCache::getInstance();
  cache->removeTextureForKey(getPuzzleThumbnailImage(data, THUMB));
  const int tiles = data.getTileCount();
  for (int n = 1; n <= tiles; ++n) cache->removeTextureForKey(getPuzzleTileImage(data, n));
}

void ResourceHelper::preload() {
  auto* player = engine::AudioPlayer::getInstance();
  if (!player) return;
  for (const std::string* sound : {&SOUND_BGM_MAIN, &SOUND_BGM_GAME, &SOUND_CLICK})
    player->preload(*sound, nullptr);
}

std::string ResourceHelper::getLocalizedImage(const std::string& name) {
  const std::string language =
      engine::PlatformServices::get().getCurrentLanguageCode() == "ko" ? "ko" : "en";
  return QXStringUtils::replaceAll(name, ".png", "_" + language + ".png");
}

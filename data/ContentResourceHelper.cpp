#include "data/ContentResourceHelper.h"

#include <cstdio>
#include <system_error>
#include <thread>

#include "app/GameConstants.h"
#include "data/Database.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileSystem.h"
#include "quillox/utils/Log.h"
#include "quillox/utils/QXStringUtils.h"
#include "quillox/utils/QXSystemUtils.h"

namespace {

ContentResourceHelper* gInstance = nullptr;

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  const int size = std::snprintf(nullptr, 0, pattern, args...);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern, args...);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// The main scene opens on the map and its wave layer, so both are in the cache when this
// returns. They are the largest pictures of the game, and their PNG decodes (some 15 ms each)
// are most of the splash's loading time: the wave layer decodes on a helper thread meanwhile.
// Only the decode runs there; the texture is made here. A texture made from pixels keeps a copy
// of them to survive a lost context (one from a file would decode it again): 4 MB for the wave.
void loadMapPictures(engine::TextureCache* cache) {
  const std::string mapName = DIR_CONTENT_WORLD_MAP + "main_map.png";
  const std::string waveName = DIR_CONTENT_WORLD_MAP + "main_map_wave.png";
  const std::string waveKey = engine::FileSystem::getInstance()->fullPathForFilename(waveName);
  engine::Image wave;
  std::thread decoder;
  if (!waveKey.empty() && !cache->getTextureForKey(waveKey)) {
    try {
      decoder = std::thread([&wave, waveKey] { wave.initWithImageFile(waveKey); });
    } catch (const std::system_error&) {
      // No thread to be had: decode it here after the first.
    }
  }
  cache->addImage(mapName);
  if (!decoder.joinable()) {
    cache->addImage(waveName);
    return;
  }
  decoder.join();
  if (!wave.isEmpty()) cache->addImage(wave, waveKey);
}

}  // namespace

ContentResourceHelper* ContentResourceHelper::getInstance() {
  if (!gInstance) gInstance = new ContentResourceHelper();
  return gInstance;
}

void ContentResourceHelper::destroyInstance() {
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

std::string ContentResourceHelper::getPuzzleTileImage(const PuzzleData& data, int n) {
  return DIR_CONTENT_PUZZLE +
         format("%s/%s_tile_%03d.png", data.puzzleId.c_str(), data.puzzleId.c_str(), n);
}

void ContentResourceHelper::preload() {
  const double start = QXSystemUtils::getCurrentTimeSeconds();
  auto* cache = engine::TextureCache::getInstance();
  loadMapPictures(cache);
  for (const char* name : {"coming_soon.png", "wave.png", "cloud.png"})
    cache->addImageAsync(DIR_CONTENT_WORLD_MAP + name, nullptr);
  for (const auto& data : Database::getPuzzles())
    cache->addImageAsync(getPuzzleThumbnailImage(data, WORLD_MAP), nullptr);
  quillox::Log::d("ContentResourceHelper::preload time: %f",
                  QXSystemUtils::getCurrentTimeSeconds() - start);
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

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/PuzzleData.h"
#include "engine/base/RefPtr.h"

namespace engine {
class TexturePageGroup;
}

// Which thumbnail of a puzzle: THUMB in the puzzle view and the popups, WORLD_MAP on its map
// marker. Any other value names no picture.
enum PuzzleThumbnailType : int { THUMB = 0, WORLD_MAP = 1 };

// A puzzle's pictures live in "content/puzzle/<id>/": "<id>_thumb.png", "<id>_world_map.png"
// and one "<id>_tile_NNN.png" per board cell (at least three digits). This helper builds those
// paths, warms the texture cache during the splash, and frees a puzzle's play textures when its
// view closes. Every operation is static (and may be called through the instance as well); the
// only state is the map's texture pages between the splash that packs them and the map that
// takes them. Main thread only.
class ContentResourceHelper {
 public:
  static ContentResourceHelper* getInstance();
  static void destroyInstance();

  // Empty for a type that is neither THUMB nor WORLD_MAP.
  static std::string getPuzzleThumbnailImage(const PuzzleData& data, PuzzleThumbnailType type);
  static std::string getPuzzleThumbnailImage(const PuzzleData& data, const std::string& suffix);
  // The grey copy of a puzzle's map thumbnail on the map's pages (TexturePageGroup::copyName):
  // what its marker shows until the puzzle is cleared. Found only while the pages hold it.
  static constexpr const char* GREY_COPY_TAG = "grey";
  static std::string getGreyMarkerImage(const PuzzleData& data);
  // Tile n counted from 1, as the board numbers them.
  static std::string getPuzzleTileImage(const PuzzleData& data, int n);

  // Starts loading every map picture and every puzzle's map thumbnail in the background, the
  // two pictures the main scene shows first ahead of the rest. `mapPicturesLoaded` (may be
  // empty) runs on the main thread once both of those have been decoded or found missing.
  // The thumbnails and the map's icons and animation images are packed into the map's texture
  // pages (getMapPageImages), not cached one by one. Needs the database.
  static void preload(std::function<void()> mapPicturesLoaded = nullptr);
  // The small pictures the map draws from its pages: every puzzle's map thumbnail (with its
  // grey copy), the markers' icons, and the waves', clouds' and coming-soon signs' animation
  // images.
  static std::vector<std::string> getMapPageImages();
  // The map's pages packed by preload, once they are packed (the caller owns them from then
  // on, and releases them with the map); null before that and after they were taken.
  static engine::RefPtr<engine::TexturePageGroup> takeMapPages();
  // The preloaded pages when they are ready, else pages packed now (decoding on this thread).
  static engine::RefPtr<engine::TexturePageGroup> makeMapPages();
  // Drops the thumb and every tile of the puzzle from the texture cache. The map thumbnail
  // stays: the map keeps showing it.
  static void removePuzzleTexture(const PuzzleData& data);

 private:
  ContentResourceHelper() = default;
};

// The common sounds and language variants of pictures.
class ResourceHelper {
 public:
  // Readies the main and game music and the click sound ahead of their first play (the click
  // is decoded; the music, which streams as it plays, is only opened).
  static void preload();
  // name with every ".png" replaced by "_ko.png" on a Korean device and "_en.png" elsewhere.
  static std::string getLocalizedImage(const std::string& name);
};

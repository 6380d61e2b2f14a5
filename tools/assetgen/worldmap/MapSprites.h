#pragma once

// Where each picture sits on the three small world-map pictures (content/world_map/cloud.png,
// wave.png and coming_soon.png). The map's skeletal animations use these pictures as their
// atlas pages, so the rectangles are shared here: x and y from the page's top-left, in pixels
// (= points at the map's load scale 1). Every region has a transparent margin of at least 2
// pixels inside its rectangle, so linear filtering never bleeds a neighbour in.
namespace assetgen::worldmap {

struct SpriteRegion {
  const char* name;
  int x;
  int y;
  int width;
  int height;
};

// cloud.png: three cloud shapes (about the 256 × 130 box the map tests a cloud's visibility
// with), a loose puff to animate around them, and the soft shadow a cloud casts on the sea.
inline constexpr int kCloudPageWidth = 512;
inline constexpr int kCloudPageHeight = 256;
inline constexpr SpriteRegion kCloudRegions[] = {
    {"cloud1", 0, 0, 256, 136},          {"cloud2", 256, 0, 240, 128},
    {"cloud3", 0, 136, 208, 112},        {"cloud_puff", 216, 144, 96, 64},
    {"cloud_shadow", 320, 144, 192, 72},
};

// wave.png: a breaking crest (the 130 × 20 box of a wave), a smaller crest, a foam trail and a
// glint.
inline constexpr int kWavePageWidth = 256;
inline constexpr int kWavePageHeight = 64;
inline constexpr SpriteRegion kWaveRegions[] = {
    {"wave_crest", 0, 0, 132, 30},
    {"wave_crest_small", 0, 32, 92, 24},
    {"wave_foam", 136, 0, 96, 22},
    {"wave_sparkle", 136, 28, 28, 28},
};

// coming_soon.png: the marker that stands in for a puzzle that is not out yet: a card the size
// of a map marker (68 × 68) with a question mark, a "SOON" ribbon across it, and a sparkle.
inline constexpr int kComingSoonPageWidth = 256;
inline constexpr int kComingSoonPageHeight = 128;
inline constexpr SpriteRegion kComingSoonRegions[] = {
    {"coming_soon_card", 0, 0, 72, 72},      {"coming_soon_question", 76, 0, 40, 52},
    {"coming_soon_ribbon", 120, 0, 100, 32}, {"coming_soon_sparkle", 76, 56, 28, 28},
    {"coming_soon_lock", 120, 36, 40, 48},
};

}  // namespace assetgen::worldmap

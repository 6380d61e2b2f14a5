#pragma once

#include <filesystem>
#include <vector>

#include "tools/assetgen/puzzles/PuzzleSource.h"
#include "tools/assetgen/worldmap/Island.h"

namespace assetgen::worldmap {

// The map pictures are drawn at half the map's size; the game shows them at scale 2.
inline constexpr int kMapPictureScale = 2;

// content/world_map/main_map.png (the island with the trail through every marker place),
// main_map_wave.png (the sea's ripples), and the three sprite pages of MapSprites.h.
bool generateWorldMap(const std::filesystem::path& resourceRoot, const Island& island,
                      const std::vector<PuzzleSource>& puzzles);

}  // namespace assetgen::worldmap

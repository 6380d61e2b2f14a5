#pragma once

#include <filesystem>
#include <string>

namespace assetgen {

struct GenerateOptions {
  std::filesystem::path artRoot;       // the text sources (art/)
  std::filesystem::path resourceRoot;  // the packaged resource tree to write
  std::filesystem::path contactSheet;  // where to write the review sheet; empty: none
  // Build settings that replace the addresses of art/game_config.json when set.
  std::string storeUrl;
  std::string moreGamesUrl;
};

// Writes the whole resource tree: fonts first (the images draw text with them), then data,
// puzzles, world map, sounds and shaders, then the UI images and skeletons, then the sheet.
// Returns false when any part failed; the parts that worked are still written.
bool generateAll(const GenerateOptions& options);

}  // namespace assetgen

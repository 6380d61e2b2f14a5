#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/puzzles/Puzzles.h"

namespace assetgen {

// The game's encrypted form of a packaged text file: the shared AES-256 cipher with the data
// key, in its reproducible mode (the IV follows from key and text), so a rebuild gives the same
// bytes. Empty when the cipher fails.
std::string encryptPackaged(std::string_view plain);
std::string decryptPackaged(std::string_view envelope);

// Addresses that are settings of the build and override art/game_config.json when not empty.
struct ConfigOverrides {
  std::string storeUrl;
  std::string moreGamesUrl;
};

// config/game_config.json from art/game_config.json: the store and more-games addresses must be
// https (the game opens them in the browser).
bool writeGameConfig(const std::filesystem::path& artRoot, const std::filesystem::path& root,
                     const ConfigOverrides& overrides, std::string& error);
// config/plugin_config.json from art/plugin_config.json.
bool writePluginConfig(const std::filesystem::path& artRoot, const std::filesystem::path& root,
                       std::string& error);
// content/data/credits.json (plain) from art/credits.json: {"members": [{"image", "role",
// "name"}, ...]}, every member with three non-empty texts and an image file name without a
// folder (the game looks it up under images/main/).
bool writeCredits(const std::filesystem::path& artRoot, const std::filesystem::path& root,
                  std::string& error);
// The plain JSON of content/data/puzzle.json (one object per puzzle, in list order).
std::string puzzleDatabaseJson(const std::vector<PuzzleRecord>& records);
bool writePuzzleDatabase(const std::filesystem::path& root,
                         const std::vector<PuzzleRecord>& records);
// content/data/world_map_deco.json (plain).
bool writeWorldMapDeco(const std::filesystem::path& root, const std::vector<double>& cloudLanes,
                       const std::vector<draw::Point>& wavePlaces);

}  // namespace assetgen

#pragma once

#include <filesystem>
#include <vector>

#include "tools/assetgen/puzzles/Puzzles.h"

namespace assetgen {

// The desktop advert simulator's house adverts under images/ads/: two full-screen posters
// (the game's other puzzles, and "more games"), a banner of each, and the wide picture the
// simulated video pans across. Drawn from the puzzles' generated pictures, so this runs after
// the puzzles are built.
bool generateHouseAdverts(const std::filesystem::path& artRoot,
                          const std::filesystem::path& resourceRoot,
                          const std::vector<PuzzleRecord>& puzzles, const BoardSize& board);

}  // namespace assetgen

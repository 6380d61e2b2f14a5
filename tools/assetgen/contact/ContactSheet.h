#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// What the sheet needs to know to reassemble a puzzle from its tiles.
struct SheetPuzzle {
  std::string id;
  int rows = 0;     // cells across
  int columns = 0;  // cells down
  int x = 0;        // marker place on the world map (origin lower left)
  int y = 0;
  std::vector<std::vector<int>> tileGroups;
  std::string figures;  // the quality figures, written under the picture
};

// One PNG showing every image of the resource tree, labelled with its path, grouped by
// folder, on a checkerboard so transparency shows. Puzzle tiles are not shown one by one: each
// listed puzzle appears as its picture reassembled from its tile files, with grid lines and
// its tile groups tinted, so a wrong cut or a wrong group is visible at a glance. The world map
// is also shown put together as the game layers it: sea, ripples, island, and every puzzle's
// map thumbnail at its marker place.
bool writeContactSheet(const std::filesystem::path& resourceRoot,
                       const std::filesystem::path& output,
                       const std::vector<SheetPuzzle>& puzzles);

}  // namespace assetgen

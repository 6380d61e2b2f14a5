#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/puzzles/PuzzleQuality.h"
#include "tools/assetgen/puzzles/PuzzleSource.h"

namespace assetgen {

// Picture sizes of the two thumbnails (square; the game scales them to 180 and 144 points in
// the puzzle view and popups, and to 60 points on a map marker that is zoomed up to 3×).
inline constexpr int kThumbSize = 180;
inline constexpr int kWorldMapThumbSize = 120;

struct PuzzleRecord {
  PuzzleSource source;
  std::vector<std::vector<int>> tileGroups;
  PictureFigures figures;  // measured on the picture and the tiles as they were cut
};

// The puzzle's full picture at board size: a drawn scene or an imported file, scaled to cover
// the board and centred, on a transparent canvas (what the drawing left uncovered stays clear),
// `scale` pixels per board point.
std::optional<draw::Canvas> paintPuzzlePicture(const std::filesystem::path& artRoot,
                                               const PuzzleSource& puzzle, const BoardSize& board,
                                               double scale = 1);
// The same picture as it ships: opaque, flattened onto white.
std::optional<draw::Canvas> renderPuzzlePicture(const std::filesystem::path& artRoot,
                                                const PuzzleSource& puzzle, const BoardSize& board);

// Paths of a puzzle's images inside the resource tree, as the game builds them.
std::filesystem::path puzzleThumbPath(const std::filesystem::path& resourceRoot,
                                      const std::string& id, const std::string& suffix);
std::filesystem::path puzzleTilePath(const std::filesystem::path& resourceRoot,
                                     const std::string& id, int tileNumber);

// Draws, cuts and writes every puzzle (in parallel) at 1× and into the 2× tree, computes each one's
// tile groups from the cut tiles, and removes puzzle files of the tree that no source names any
// more. Records come back in source order.
bool buildPuzzles(const std::filesystem::path& artRoot, const std::filesystem::path& resourceRoot,
                  const std::vector<PuzzleSource>& puzzles, const BoardSize& board,
                  std::vector<PuzzleRecord>& records);

}  // namespace assetgen

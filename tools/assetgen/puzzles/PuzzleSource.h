#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// The puzzle kinds, with the numbers the game's database uses.
enum class PuzzleKind { Normal = 0, ViewAds = 1, ComingSoon = 2 };

std::optional<PuzzleKind> parsePuzzleKind(std::string_view text);  // "normal", "view_ads", ...
const char* puzzleKindName(PuzzleKind kind);

// How a puzzle's picture is made: drawn from a named scene, or read from an image file under
// art/ (pictures imported with `assetgen add-puzzle`).
struct PictureRecipe {
  std::string scene;
  uint64_t seed = 1;
  std::string time;  // "day", "dusk", "night"; empty = day
  std::string file;  // relative to the art folder; when set, scene is ignored
};

// One entry of art/puzzles.json.
struct PuzzleSource {
  std::string id;
  std::string name;
  std::string subtitle;
  PuzzleKind kind = PuzzleKind::Normal;
  int unlockCost = 0;
  int rows = 0;     // cells across
  int columns = 0;  // cells down
  int x = 0;        // marker position on the world map, origin at its lower left
  int y = 0;
  PictureRecipe picture;
};

struct BoardSize {
  int width = 0;
  int height = 0;
};

struct MapSize {
  int width = 0;
  int height = 0;
};

// Letters, digits, '_' and '-' only: the id names a folder and file prefix and a stored key.
bool isValidPuzzleId(std::string_view id);

std::optional<std::vector<PuzzleSource>> loadPuzzleSources(const std::filesystem::path& file,
                                                           std::string& error);
// The canonical text of art/puzzles.json (what add-puzzle writes back).
std::string formatPuzzleSources(const std::vector<PuzzleSource>& puzzles);

// Checks the rules every shipped puzzle must meet; returns the first problem, or empty.
// The board must divide into whole cells (tiles are whole pixels) that are close to square.
std::string validatePuzzleSources(const std::vector<PuzzleSource>& puzzles, const BoardSize& board,
                                  const MapSize& map);

// Grid limits and the cell shape we accept (width / height of one cell).
inline constexpr int kMinGrid = 3;
inline constexpr int kMaxRows = 8;
inline constexpr int kMaxColumns = 10;
inline constexpr double kMinCellAspect = 0.8;
inline constexpr double kMaxCellAspect = 1.25;

// Board and map sizes from the game configuration source (art/game_config.json).
bool loadBoardAndMapSize(const std::filesystem::path& gameConfigSource, BoardSize& board,
                         MapSize& map, std::string& error);

}  // namespace assetgen

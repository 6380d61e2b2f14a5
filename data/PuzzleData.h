#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// How a puzzle stands on the world map. Both enumerations below name a NORMAL, so both are
// scoped: PuzzleWorldMapType::NORMAL, PuzzleDifficulty::NORMAL.
enum class PuzzleWorldMapType : int {
  // Playable from the first start.
  NORMAL = 0,
  // Locked until the player has watched the puzzle's unlockCost rewarded videos.
  VIEW_ADS = 1,
  // Shown with the coming-soon look, never playable, not counted for "all cleared".
  COMING_SOON = 2,
};

// A difficulty to play at; in progress records NONE means never cleared.
enum class PuzzleDifficulty : int { NONE = 0, EASY = 1, NORMAL = 2, HARD = 3 };

// One puzzle of the database, passed by value.
//
// rows counts the cells ACROSS the board (along x) and columns the cells DOWN it (along y).
// Tiles are numbered 1 .. rows × columns from the top-left, line by line; 0 means no piece.
struct PuzzleData {
  std::string puzzleId;
  std::string puzzleName;
  std::string subTitle;
  PuzzleWorldMapType worldMapType = PuzzleWorldMapType::NORMAL;
  // Marker position in design points of the map content, origin at its lower left.
  engine::Vec2 worldMapPosition;
  int rows = 0;
  int columns = 0;
  // Rewarded videos that unlock a VIEW_ADS puzzle.
  int unlockCost = 0;
  // Tiles that look alike, so that a piece of a group may stand on any cell of that group.
  std::vector<std::vector<int>> tileGroups;

  // Fills the record from one object of the puzzle file. Members that are absent, or not of
  // the type the file format gives them, leave their field as it was.
  void parse(const rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator);

  // A grid side beyond this is not a board anyone could play (nor a number of pictures to load).
  static constexpr int MAX_GRID_SIDE = 100;
  // rows × columns, or 0 when either side is not in 1 .. MAX_GRID_SIDE, so that a damaged or
  // crafted file can neither overflow the product nor send a loop over billions of tiles.
  int getTileCount() const;

  // Whether id may name a puzzle: it becomes a folder and a file prefix of the puzzle's
  // pictures, so only ASCII letters, digits, '_' and '-' are allowed, and it is not empty.
  static bool isValidPuzzleId(const std::string& id);
};

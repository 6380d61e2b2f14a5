#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/PuzzleData.h"

// An unfinished board of one puzzle at one difficulty, as the player left it: the piece lying
// on every cell and the pieces waiting in the tray, in tray order. Passed by value.
//
// Stored as compact JSON {"puzzle_id","difficulty","rows","columns","cells","tray"}, where
// "cells" holds one piece number per cell in tile order (the cell of tile n at index n - 1,
// 0 for an empty cell) and "tray" the tray's pieces from its left end.
struct KeptBoard {
  std::string puzzleId;
  PuzzleDifficulty difficulty = PuzzleDifficulty::NONE;
  // The grid the board was played on; a content update that changes it makes the board stale.
  int rows = 0;
  int columns = 0;
  std::vector<int> cells;
  std::vector<int> tray;

  bool operator==(const KeptBoard&) const = default;

  std::string toJSON() const;
  // Nothing when text is not such an object (members missing or of another type).
  static std::optional<KeptBoard> fromJSON(const std::string& text);

  // Why this board cannot be laid out again for that puzzle at that difficulty: another
  // puzzle or difficulty, a grid of another shape or size, a piece number out of range, or a
  // piece missing or found twice between the board and the tray. Empty when it can.
  std::string checkAgainst(const PuzzleData& data, PuzzleDifficulty difficulty) const;

  // How much of the picture lies on the board: cells holding a piece, in whole percent of all
  // cells (rounded down, so 100 means full).
  int getPlacedPercent() const;
};

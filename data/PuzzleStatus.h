#pragma once

#include <string>

#include "data/PuzzleData.h"

// The player's record of one puzzle, passed by value.
struct PuzzleStatus {
  std::string puzzleId;
  bool unlocked = false;
  // Unlock videos watched so far (compared with the puzzle's own unlockCost).
  int unlockCost = 0;
  // Difficulty of the latest clear; NONE = never cleared.
  PuzzleDifficulty clearDifficulty = PuzzleDifficulty::NONE;

  bool operator==(const PuzzleStatus&) const = default;
};

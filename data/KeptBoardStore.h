#pragma once

#include <optional>
#include <string>

#include "data/KeptBoard.h"

// Where unfinished boards are kept: one value per puzzle and difficulty in the per-user store,
// "USER_KEPT_BOARD_<puzzle id>_<difficulty>", holding the board's JSON encrypted with the data
// key like the rest of the progress.
//
// A save is one store write and one flush, which commits in a single durable transaction: a
// process killed at any moment leaves the board of the previous save or of this one, never a
// mixture. A stored value that does not decrypt or parse, or that no longer fits its puzzle
// (a content update changed the grid, a piece number out of range or twice), is dropped with a
// log line when it is read, and the puzzle opens fresh.
//
// Main thread only.
class KeptBoardStore {
 public:
  static constexpr const char* KEY_PREFIX = "USER_KEPT_BOARD_";

  // Empty for an id that could not name a puzzle or a difficulty other than easy, normal, hard.
  static std::string keyFor(const std::string& puzzleId, PuzzleDifficulty difficulty);

  // False, with the stored value left as it was, when the board has no key, the cipher gives
  // no text or the store cannot write.
  static bool save(const KeptBoard& board);
  // The board kept for that puzzle and difficulty when it still fits the puzzle; otherwise
  // nothing, and an unreadable or stale value is dropped.
  static std::optional<KeptBoard> load(const PuzzleData& data, PuzzleDifficulty difficulty);
  static bool has(const std::string& puzzleId, PuzzleDifficulty difficulty);
  static void discard(const std::string& puzzleId, PuzzleDifficulty difficulty);

  // The placed share of the board kept at that difficulty (see KeptBoard), if one is.
  static std::optional<int> getPlacedPercent(const PuzzleData& data, PuzzleDifficulty difficulty);
  // The largest placed share over the three difficulties, if any board is kept.
  static std::optional<int> getBestPlacedPercent(const PuzzleData& data);
};

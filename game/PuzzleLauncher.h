#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/PuzzleData.h"

namespace engine {
class Node;
}

// A puzzle asked for on the command line (--puzzle ID --difficulty D), opened straight after the
// splash instead of through the map. The request is judged before any window opens, against
// the packaged database and the stored progress, so that a bad one ends the program with a
// clear reason. Main thread only.
class PuzzleLauncher {
 public:
  // "easy", "normal" or "hard"; nothing for any other text.
  static std::optional<PuzzleDifficulty> parseDifficulty(const std::string& text);
  // Why that puzzle cannot be opened now (unknown id, coming soon, still locked, a piece
  // picture missing); empty when it can. Needs the database and the progress loaded.
  static std::string check(const std::string& puzzleId);
  // Loads the database and progress, checks, and remembers the request when it is playable.
  // Returns the reason it is not (and remembers nothing).
  static std::string request(const std::string& puzzleId, PuzzleDifficulty difficulty);
  static bool hasRequest();
  static void clearRequest();
  // Opens the remembered puzzle's view in parent (at z-order 1000), once; onClose hears the
  // view's close report. False when nothing was requested or the view could not be made.
  static bool openRequested(engine::Node* parent, std::function<void(bool cleared)> onClose);
};

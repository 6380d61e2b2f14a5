/*
 * Carries at most one puzzle request from start-up to the moment a parent node is ready for it.
 * The content and progress are loaded first, then the puzzle is checked, and only an empty problem
 * text lets the id and difficulty into a file-wide slot. Opening empties that slot and has
 * BoardKeeper build the view.
 */
#include "game/PuzzleLauncher.h"

#include "data/ContentManager.h"
#include "data/ContentResourceHelper.h"
#include "data/Database.h"
#include "data/User.h"
#include "engine/core/Node.h"
#include "game/BoardKeeper.h"
#include "game/JigsawPuzzleView.h"

namespace {
constexpr int VIEW_Z_ORDER = 1000;

struct Request {
  std::string puzzleId;
  PuzzleDifficulty difficulty = PuzzleDifficulty::EASY;
};
std::optional<Request> gRequest;
}  // namespace

std::optional<PuzzleDifficulty> PuzzleLauncher::parseDifficulty(const std::string& text) {
  if (text == "easy") return PuzzleDifficulty::EASY;
  if (text == "normal") return PuzzleDifficulty::NORMAL;
  if (text == "hard") return PuzzleDifficulty::HARD;
  return std::nullopt;
}

std::string PuzzleLauncher::check(const std::string& puzzleId) {
  const PuzzleData data = Database::getPuzzle(puzzleId);
  // A record that comes back under another id counts as unknown, just like an empty one.
  if (data.puzzleId.empty() || data.puzzleId != puzzleId)
    return "there is no puzzle '" + puzzleId + "'";
  if (data.worldMapType == PuzzleWorldMapType::COMING_SOON)
    return "puzzle '" + puzzleId + "' is coming soon and cannot be played yet";
  if (!User::getInstance()->isPuzzleUnlocked(puzzleId))
    return "puzzle '" + puzzleId + "' is still locked; unlock it on the map first";
  return JigsawPuzzleView::checkPlayable(data);
}

std::string PuzzleLauncher::request(const std::string& puzzleId, PuzzleDifficulty difficulty) {
  // Dropped before the check, so a refused request also forgets an earlier accepted one.
  gRequest.reset();
  ContentManager::getInstance()->init();
  User::getInstance()->init();
  std::string problem = check(puzzleId);
  if (problem.empty()) gRequest = Request{puzzleId, difficulty};
  return problem;
}

bool PuzzleLauncher::hasRequest() { return gRequest.has_value(); }

void PuzzleLauncher::clearRequest() { gRequest.reset(); }

bool PuzzleLauncher::openRequested(engine::Node* parent, std::function<void(bool)> onClose) {
  if (!gRequest || !parent) return false;
  // Copied and cleared before the view is made: a failed creation uses the request up too, and a
  // second call returns false.
  const Request request = *gRequest;
  gRequest.reset();
  auto* view = BoardKeeper::createView(Database::getPuzzle(request.puzzleId), request.difficulty);
  if (!view) return false;
  // The close listener captures this copy, so it can name the textures to remove without asking
  // the view.
  const PuzzleData data = view->getData();
  view->setOnCloseListener([onClose = std::move(onClose), data](bool cleared) {
    // As the map does for the views it opens: the board's pictures go with the board.
    ContentResourceHelper::removePuzzleTexture(data);
    if (onClose) onClose(cleared);
  });
  parent->addChild(view, VIEW_Z_ORDER);
  return true;
}

/*
 * Keeps one encrypted board per puzzle and difficulty in the key-value store and gives back only
 * boards that still fit their puzzle. Saving goes from JSON through the cipher to the store, and
 * load takes the same path backwards before checking the board against the puzzle. An empty key
 * from keyFor stops an operation before it touches a stored value. Reading can also delete: load
 * drops a value it cannot use, and the percentage queries go through load.
 */
#include "data/KeptBoardStore.h"

#include <algorithm>

#include "data/DataEncryptionKey.h"
#include "data/QXSecurity.h"
#include "engine/base/Logger.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/utils/Log.h"

namespace {

constexpr const char* LOG_TAG = "KeptBoardStore";

engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

bool isPlayedDifficulty(PuzzleDifficulty difficulty) {
  return difficulty == PuzzleDifficulty::EASY || difficulty == PuzzleDifficulty::NORMAL ||
         difficulty == PuzzleDifficulty::HARD;
}

void drop(const std::string& key, const std::string& why) {
  engine::Logger::warning(LOG_TAG, "dropped the kept board " + key + ": " + why);
  quillox::Log::w("KeptBoardStore: dropped the kept board %s: %s", key.c_str(), why.c_str());
  store()->deleteValueForKey(key);
  store()->flush();
}

}  // namespace

std::string KeptBoardStore::keyFor(const std::string& puzzleId, PuzzleDifficulty difficulty) {
  // The id becomes part of a store key: only what may name a puzzle at all is accepted.
  if (!PuzzleData::isValidPuzzleId(puzzleId) || !isPlayedDifficulty(difficulty)) return {};
  // Puzzle "cat_1" at HARD gives "USER_KEPT_BOARD_cat_1_3". The difficulty is a single last digit,
  // so ids that contain '_' cannot make two boards share a key.
  return std::string(KEY_PREFIX) + puzzleId + "_" + std::to_string(static_cast<int>(difficulty));
}

bool KeptBoardStore::save(const KeptBoard& board) {
  const std::string key = keyFor(board.puzzleId, board.difficulty);
  if (key.empty()) return false;
  const std::string encrypted = QXSecurity::encryptAES256(board.toJSON(), DATA_ENCRYPTION_KEY);
  if (encrypted.empty()) {
    // An empty value would read back as damaged and lose the board that is stored now.
    engine::Logger::error(LOG_TAG, "the cipher gave no text; the board of " + key + " not kept");
    return false;
  }
  store()->setStringForKey(key, encrypted);
  return store()->flush();
}

std::optional<KeptBoard> KeptBoardStore::load(const PuzzleData& data, PuzzleDifficulty difficulty) {
  const std::string key = keyFor(data.puzzleId, difficulty);
  if (key.empty() || !store()->hasKey(key)) return std::nullopt;
  const std::string stored = store()->getStringForKey(key, "");
  std::optional<KeptBoard> board =
      KeptBoard::fromJSON(QXSecurity::decryptAES256(stored, DATA_ENCRYPTION_KEY));
  if (!board) {
    drop(key, "it does not decrypt or parse");
    return std::nullopt;
  }
  // The id and difficulty inside the board are compared with those the key was built from, so a
  // value lying under the wrong key is dropped too.
  const std::string problem = board->checkAgainst(data, difficulty);
  if (!problem.empty()) {
    drop(key, problem);
    return std::nullopt;
  }
  return board;
}

// Looks only for the key, without decrypting. It can therefore be true for a value that load will
// drop.
bool KeptBoardStore::has(const std::string& puzzleId, PuzzleDifficulty difficulty) {
  const std::string key = keyFor(puzzleId, difficulty);
  return !key.empty() && store()->hasKey(key);
}

void KeptBoardStore::discard(const std::string& puzzleId, PuzzleDifficulty difficulty) {
  const std::string key = keyFor(puzzleId, difficulty);
  // With nothing kept, the delete and the flush are both spared.
  if (key.empty() || !store()->hasKey(key)) return;
  store()->deleteValueForKey(key);
  store()->flush();
}

std::optional<int> KeptBoardStore::getPlacedPercent(const PuzzleData& data,
                                                    PuzzleDifficulty difficulty) {
  std::optional<KeptBoard> board = load(data, difficulty);
  if (!board) return std::nullopt;
  return board->getPlacedPercent();
}

std::optional<int> KeptBoardStore::getBestPlacedPercent(const PuzzleData& data) {
  // Stays empty until a board loads, so a result of 0 means a kept board with no piece placed.
  // Shares of 20 at EASY, none at NORMAL and 45 at HARD give 45.
  std::optional<int> best;
  for (PuzzleDifficulty difficulty :
       {PuzzleDifficulty::EASY, PuzzleDifficulty::NORMAL, PuzzleDifficulty::HARD})
    if (std::optional<int> share = getPlacedPercent(data, difficulty))
      best = std::max(best.value_or(0), *share);
  return best;
}

#pragma once

#include <string>
#include <vector>

#include "data/PuzzleData.h"
#include "data/PuzzleStatus.h"
#include "engine/base/Ref.h"

// The player's progress: one status per puzzle plus a few flags, kept in the per-user store.
//
// The statuses live in memory in stored order and are written back, as encrypted compact JSON
// under "USER_PUZZLE", after every change (each changing call saves before it returns, even
// when the id has no status). The flags are plain store keys, each flushed when set.
//
// Loading (init, after the database): a first start gives every puzzle a status, unlocked when
// it is a NORMAL puzzle. A stored list comes back as it was; puzzles the database gained since
// get a fresh status appended, and statuses of puzzles the database no longer has stay stored
// (but count for nothing). A stored value that does not decrypt or parse is kept under
// "USER_PUZZLE_BACKUP" and the progress starts afresh, so one damaged value cannot block every
// later save. Earlier backups move down to "USER_PUZZLE_BACKUP_1" ... "_4" (the oldest of five
// is dropped), so a second damaged value never overwrites the first.
//
// Main thread only.
class User : public engine::Ref {
 public:
  static constexpr const char* KEY_PUZZLE = "USER_PUZZLE";
  static constexpr const char* KEY_PUZZLE_BACKUP = "USER_PUZZLE_BACKUP";
  // Backups kept of damaged progress values, newest first.
  static constexpr int MAX_PUZZLE_BACKUPS = 5;
  // "USER_PUZZLE_BACKUP" for 0, "USER_PUZZLE_BACKUP_<index>" after it.
  static std::string backupKey(int index);
  static constexpr const char* KEY_PUZZLE_LATEST_PLAY = "USER_PUZZLE_LATEST_PLAY";
  static constexpr const char* KEY_TUTORIAL_COMPLETED = "USER_TUTORIAL_COMPLETED";
  static constexpr const char* KEY_PUZZLE_THUMBNAIL_ZOOMED = "USER_PUZZLE_THUMBNAIL_ZOOMED";

  static User* getInstance();
  static void destroyInstance();

  // Loads the progress; needs the database.
  void init();
  void initPuzzle();
  // Saves the statuses. False, with the stored value left as it was, when the cipher gives
  // no text or the store cannot write.
  bool commitPuzzle();

  // A copy; an empty status (empty id, locked, 0, NONE) for an id without one.
  PuzzleStatus getPuzzleStatus(const std::string& puzzleId) const;
  bool isPuzzleUnlocked(const std::string& puzzleId) const;
  bool isPuzzleCleared(const std::string& puzzleId) const;
  // Copies of the statuses whose puzzle is of that map type, in stored order. Statuses of
  // puzzles the database no longer has belong to no type.
  std::vector<PuzzleStatus> getPuzzleStatusList(PuzzleWorldMapType type) const;
  const std::vector<PuzzleStatus>& getPuzzleStatuses() const { return statuses_; }

  void unlockPuzzle(const std::string& puzzleId);
  // One more unlock video watched; the puzzle unlocks when the count reaches its cost exactly.
  void increasePuzzleUnlockCost(const std::string& puzzleId);
  // Records difficulty as the latest clear, whatever was there.
  void clearPuzzle(const std::string& puzzleId, PuzzleDifficulty difficulty);
  // Copies unlocked, unlockCost and clearDifficulty into the status with the same id.
  void updatePuzzleStatus(const PuzzleStatus& status);

  // Every puzzle of the database that is not COMING_SOON has been cleared.
  bool isAllPuzzleCleared() const;
  // Every NORMAL puzzle has been cleared (true when there is none).
  bool isAllNormalPuzzleCleared() const;

  void setLatestPlayPuzzle(const std::string& puzzleId);
  std::string getLatestPlayPuzzle() const;
  void setTutorialCompleted(bool completed);
  bool isTutorialCompleted() const;
  void setPuzzleThumbnailZoomed(bool zoomed);
  bool isPuzzleThumbnailZoomed() const;

  // Offers the review invitation when its date rule allows (false otherwise, and when there is
  // no scene to show it over): logs "review_popup", records the showing, and adds the review
  // popup to the current scene, now or after delay seconds with screen touches locked
  // meanwhile. Its "go" records the review as written, opens the store page and closes it.
  bool checkReview(float delay);

  // The stored form of statuses before encryption: a compact JSON array of
  // {"puzzle_id","unlocked","unlock_cost","clear_difficulty"} objects, members in that order.
  static std::string toJSON(const std::vector<PuzzleStatus>& statuses);
  // The inverse; false when text is not such an array (then out is left empty).
  static bool fromJSON(const std::string& text, std::vector<PuzzleStatus>& out);

 private:
  User() = default;
  PuzzleStatus* findStatus(const std::string& puzzleId);
  const PuzzleStatus* findStatus(const std::string& puzzleId) const;
  // Statuses for every puzzle of the database that has none yet, in database order.
  bool addMissingStatuses();
  // Keeps a damaged stored value as the newest backup.
  void keepBackup(const std::string& stored);

  std::vector<PuzzleStatus> statuses_;
};

/*
 * Holds the player's progress as a list of puzzle records in memory and stores the whole list as
 * one encrypted value. Each change edits a record and then calls commitPuzzle, which writes
 * everything again. The database has to be filled before init, because the list is completed from
 * it. The latest puzzle, the tutorial flag and the thumbnail zoom live under keys of their own and
 * are written directly.
 */
#include "data/User.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/BaseScene.h"
#include "app/GameConstants.h"
#include "app/SceneManager.h"
#include "data/DataEncryptionKey.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/QXSecurity.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformServices.h"
#include "engine/storage/KeyValueStore.h"
#include "popup/ReviewHelper.h"
#include "popup/ReviewPopup.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/utils/Log.h"
#include "quillox/utils/QXJSON.h"

namespace {

User* gInstance = nullptr;

engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

PuzzleStatus freshStatus(const PuzzleData& data) {
  PuzzleStatus status;
  status.puzzleId = data.puzzleId;
  // Only NORMAL puzzles start unlocked; VIEW_ADS and COMING_SOON ones begin locked.
  status.unlocked = data.worldMapType == PuzzleWorldMapType::NORMAL;
  return status;
}

}  // namespace

User* User::getInstance() {
  if (!gInstance) gInstance = new User();
  return gInstance;
}

void User::destroyInstance() {
  if (!gInstance) return;
  // Popups and adverts may hold listeners aimed at the progress; none may outlive it.
  removeListeners(gInstance);
  gInstance->release();
  gInstance = nullptr;
}

void User::init() { initPuzzle(); }

// An empty stored value counts as a first start and an unreadable one is backed up; both then get
// fresh records for the whole database. A readable list is kept, and is written again only when
// the database has puzzles it lacks.
void User::initPuzzle() {
  statuses_.clear();
  const std::string stored = store()->getStringForKey(KEY_PUZZLE, "");
  if (stored.empty()) {
    addMissingStatuses();
    commitPuzzle();
    return;
  }
  std::vector<PuzzleStatus> loaded;
  if (!fromJSON(QXSecurity::decryptAES256(stored, DATA_ENCRYPTION_KEY), loaded)) {
    // Starting afresh without this would leave every later save to overwrite nothing but the
    // empty list; keeping the value lets a fixed build or a support request recover it.
    quillox::Log::e("User: stored progress does not decrypt or parse; kept under %s",
                    KEY_PUZZLE_BACKUP);
    // The backup must be written and flushed before commitPuzzle, which overwrites the only other
    // copy of the damaged value.
    keepBackup(stored);
    store()->flush();
    addMissingStatuses();
    commitPuzzle();
    return;
  }
  statuses_ = std::move(loaded);
  if (addMissingStatuses()) commitPuzzle();
}

// Index 0 is the newest backup under the plain key; index 1 adds "_1", and higher numbers are
// older.
std::string User::backupKey(int index) {
  return index == 0 ? std::string(KEY_PUZZLE_BACKUP)
                    : std::string(KEY_PUZZLE_BACKUP) + "_" + std::to_string(index);
}

void User::keepBackup(const std::string& stored) {
  // The same damaged value seen on every start is one backup, not a queue of copies that
  // pushes the earlier, different ones out.
  if (store()->getStringForKey(backupKey(0), "") == stored) return;
  // Shifts from the oldest slot down, so each value is copied on before it is overwritten. With
  // three slots holding A, B, C, a new D leaves D, A, B. Going upwards would fill the older slots
  // with A.
  for (int index = MAX_PUZZLE_BACKUPS - 1; index > 0; --index) {
    const std::string newer = backupKey(index - 1);
    if (store()->hasKey(newer))
      store()->setStringForKey(backupKey(index), store()->getStringForKey(newer, ""));
  }
  store()->setStringForKey(backupKey(0), stored);
}

// Appends a fresh record for each puzzle without one and leaves existing records untouched. The
// result tells initPuzzle whether a save is needed.
bool User::addMissingStatuses() {
  bool added = false;
  for (const auto& data : Database::getPuzzles()) {
    if (findStatus(data.puzzleId)) continue;
    statuses_.push_back(freshStatus(data));
    added = true;
  }
  return added;
}

// False when the cipher or the flush fails. The change stays in memory even then, and the next
// commit that succeeds includes it, since the whole list is written each time.
bool User::commitPuzzle() {
  const std::string encrypted = QXSecurity::encryptAES256(toJSON(statuses_), DATA_ENCRYPTION_KEY);
  if (encrypted.empty()) {
    // Storing the empty text would read back as a first start and wipe the progress.
    quillox::Log::e(
        "User: the cipher gave no text; progress not saved (is the security "
        "plug-in registered?)");
    return false;
  }
  store()->setStringForKey(KEY_PUZZLE, encrypted);
  return store()->flush();
}

// Difficulties are stored as their numbers, so the values of PuzzleDifficulty are part of the
// saved format and must not be renumbered. The member names must match those in fromJSON.
std::string User::toJSON(const std::vector<PuzzleStatus>& statuses) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartArray();
  for (const auto& status : statuses) {
    writer.StartObject();
    writer.Key("puzzle_id");
    writer.String(status.puzzleId.c_str(),
                  static_cast<rapidjson::SizeType>(status.puzzleId.size()));
    writer.Key("unlocked");
    writer.Bool(status.unlocked);
    writer.Key("unlock_cost");
    writer.Int(status.unlockCost);
    writer.Key("clear_difficulty");
    writer.Int(static_cast<int>(status.clearDifficulty));
    writer.EndObject();
  }
  writer.EndArray();
  return {buffer.GetString(), buffer.GetSize()};
}

// One element that is not an object rejects the whole list, while a missing member merely leaves
// its default. The records are built in a local list, so out is empty after a failure and never
// half filled.
bool User::fromJSON(const std::string& text, std::vector<PuzzleStatus>& out) {
  out.clear();
  rapidjson::Document document = QXJSON::parse(text);
  if (!document.IsArray()) return false;
  std::vector<PuzzleStatus> statuses;
  statuses.reserve(document.Size());
  for (const auto& element : document.GetArray()) {
    if (!element.IsObject()) return false;
    PuzzleStatus status;
    int clearDifficulty = 0;
    QXJSON::parse(element, document.GetAllocator(), {"puzzle_id"},
                  std::vector<std::string*>{&status.puzzleId});
    QXJSON::parse(element, document.GetAllocator(), {"unlock_cost", "clear_difficulty"},
                  std::vector<int*>{&status.unlockCost, &clearDifficulty});
    auto unlocked = element.FindMember("unlocked");
    // Anything but a JSON true, a missing member included, reads as locked.
    status.unlocked = unlocked != element.MemberEnd() && unlocked->value.IsTrue();
    status.clearDifficulty = static_cast<PuzzleDifficulty>(clearDifficulty);
    statuses.push_back(std::move(status));
  }
  out = std::move(statuses);
  return true;
}

// The pointer leads into statuses_ and is valid only until that list grows or is replaced, so it
// is used at once and not kept.
PuzzleStatus* User::findStatus(const std::string& puzzleId) {
  for (auto& status : statuses_)
    if (status.puzzleId == puzzleId) return &status;
  return nullptr;
}

const PuzzleStatus* User::findStatus(const std::string& puzzleId) const {
  return const_cast<User*>(this)->findStatus(puzzleId);
}

// An unknown id gives a default record: locked, never cleared and with an empty puzzleId.
// isPuzzleUnlocked and isPuzzleCleared therefore answer false for it.
PuzzleStatus User::getPuzzleStatus(const std::string& puzzleId) const {
  const PuzzleStatus* status = findStatus(puzzleId);
  return status ? *status : PuzzleStatus{};
}

bool User::isPuzzleUnlocked(const std::string& puzzleId) const {
  return getPuzzleStatus(puzzleId).unlocked;
}

bool User::isPuzzleCleared(const std::string& puzzleId) const {
  return getPuzzleStatus(puzzleId).clearDifficulty != PuzzleDifficulty::NONE;
}

// The type is taken from the database, not from the saved record, so a content update that changes
// it takes effect here at once. Puzzles no longer in the database are left out.
std::vector<PuzzleStatus> User::getPuzzleStatusList(PuzzleWorldMapType type) const {
  std::vector<PuzzleStatus> list;
  for (const auto& status : statuses_) {
    const PuzzleData data = Database::getPuzzle(status.puzzleId);
    if (!data.puzzleId.empty() && data.worldMapType == type) list.push_back(status);
  }
  return list;
}

void User::unlockPuzzle(const std::string& puzzleId) {
  if (PuzzleStatus* status = findStatus(puzzleId)) status->unlocked = true;
  commitPuzzle();
}

void User::increasePuzzleUnlockCost(const std::string& puzzleId) {
  if (PuzzleStatus* status = findStatus(puzzleId)) {
    // Counts one watched video. With a cost of 3 the first two leave the puzzle locked and the
    // third unlocks it.
    ++status->unlockCost;
    // Equality, so that later videos (the popup may offer more) do not count as new unlocks.
    if (status->unlockCost == Database::getPuzzle(puzzleId).unlockCost) status->unlocked = true;
  }
  commitPuzzle();
}

// The latest clear replaces the earlier one even when it was harder: HARD followed by EASY leaves
// EASY.
void User::clearPuzzle(const std::string& puzzleId, PuzzleDifficulty difficulty) {
  if (PuzzleStatus* status = findStatus(puzzleId)) status->clearDifficulty = difficulty;
  commitPuzzle();
}

// Copies the three progress fields into an existing record. It does not add a record for an id the
// list lacks.
void User::updatePuzzleStatus(const PuzzleStatus& update) {
  if (PuzzleStatus* status = findStatus(update.puzzleId)) {
    status->unlocked = update.unlocked;
    status->unlockCost = update.unlockCost;
    status->clearDifficulty = update.clearDifficulty;
  }
  commitPuzzle();
}

// Locked VIEW_ADS puzzles count as well, so they too must be cleared. An empty list gives true.
bool User::isAllPuzzleCleared() const {
  for (const auto& status : statuses_) {
    const PuzzleData data = Database::getPuzzle(status.puzzleId);
    // A puzzle that left the database can no longer be played, so it cannot hold this back.
    if (data.puzzleId.empty() || data.worldMapType == PuzzleWorldMapType::COMING_SOON) continue;
    if (status.clearDifficulty == PuzzleDifficulty::NONE) return false;
  }
  return true;
}

// Looks at NORMAL puzzles alone, so it can be true while VIEW_ADS puzzles are still open. With no
// NORMAL puzzle it is true.
bool User::isAllNormalPuzzleCleared() const {
  for (const auto& status : getPuzzleStatusList(PuzzleWorldMapType::NORMAL))
    if (status.clearDifficulty == PuzzleDifficulty::NONE) return false;
  return true;
}

void User::setLatestPlayPuzzle(const std::string& puzzleId) {
  store()->setStringForKey(KEY_PUZZLE_LATEST_PLAY, puzzleId);
  store()->flush();
}

// Empty until a puzzle has been recorded.
std::string User::getLatestPlayPuzzle() const {
  return store()->getStringForKey(KEY_PUZZLE_LATEST_PLAY, "");
}

void User::setTutorialCompleted(bool completed) {
  store()->setBoolForKey(KEY_TUTORIAL_COMPLETED, completed);
  store()->flush();
}

bool User::isTutorialCompleted() const {
  return store()->getBoolForKey(KEY_TUTORIAL_COMPLETED, false);
}

void User::setPuzzleThumbnailZoomed(bool zoomed) {
  store()->setBoolForKey(KEY_PUZZLE_THUMBNAIL_ZOOMED, zoomed);
  store()->flush();
}

bool User::isPuzzleThumbnailZoomed() const {
  return store()->getBoolForKey(KEY_PUZZLE_THUMBNAIL_ZOOMED, false);
}

// True means that the prompt was run or scheduled, not that a popup appeared: the prompt gives up
// without a scene, and ReviewHelper has its own say in showing it.
bool User::checkReview(float delay) {
  if (!ReviewHelper::isReviewAlertEnabled()) return false;
  engine::Scene* scene = SceneManager::getScene();
  if (!scene) return false;
  auto prompt = [] {
    // The scene is fetched again because it may have changed during the delay.
    engine::Scene* current = SceneManager::getScene();
    if (!current) return;
    QXAnalytics::logEvent(ANALYTICS_EVENT_REVIEW_POPUP, {});
    ReviewHelper::showReviewPopup([current] {
      ReviewPopup* popup = ReviewPopup::create();
      if (!popup) return;
      popup->setOnGoListener([popup] {
        // The review is marked as written once the player chooses to go to the store; whether one
        // is really written there is not known here.
        ReviewHelper::setReviewWrite(true);
        engine::PlatformServices::get().openURL(GameConfiguration::getInstance()->getStoreUrl());
        popup->dismissWithAction(nullptr);
      });
      current->addChild(popup, ReviewPopup::Z_ORDER);
    });
  };
  // A delay of exactly 0 runs the prompt before this method returns. Every other value is handed
  // to the director together with the scene found above.
  if (delay == 0.f)
    prompt();
  else
    QXDirector::postDelayed(scene, prompt, delay, true);
  return true;
}

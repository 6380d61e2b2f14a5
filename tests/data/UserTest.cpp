#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "data/Database.h"
#include "data/User.h"
#include "tests/data/DataTestSupport.h"

namespace tessaroam::test {
namespace {

using D = PuzzleDifficulty;

// Two of each map type; v01 costs three videos, v02 one.
const std::string PUZZLES =
    R"([{"puzzle_id":"n01"},{"puzzle_id":"v01","world_map_type":1,"unlock_cost":3},)"
    R"({"puzzle_id":"c01","world_map_type":2},{"puzzle_id":"n02"},)"
    R"({"puzzle_id":"v02","world_map_type":1,"unlock_cost":1},)"
    R"({"puzzle_id":"c02","world_map_type":2}])";

PuzzleStatus status(const std::string& id, bool unlocked, int cost, D difficulty) {
  return PuzzleStatus{id, unlocked, cost, difficulty};
}

class UserTest : public DataFixture {
 protected:
  // The splash's order: database first, then the progress.
  void start(const std::string& puzzles = PUZZLES) {
    restart();
    writePuzzles(puzzles);
    loadDatabase();
    User::getInstance()->init();
  }
  User* user() { return User::getInstance(); }
  std::vector<PuzzleStatus> statuses() { return user()->getPuzzleStatuses(); }
  // The saved statuses as another process would read them from the store file.
  std::string savedJson() { return decrypt(flushedString(User::KEY_PUZZLE)); }
  void storeProgress(const std::string& encrypted) {
    store()->setStringForKey(User::KEY_PUZZLE, encrypted);
    store()->flush();
  }
};

TEST_F(UserTest, FirstStartUnlocksOnlyNormalPuzzlesAndSavesAtOnce) {
  start();
  EXPECT_EQ(statuses(), (std::vector<PuzzleStatus>{
                            status("n01", true, 0, D::NONE), status("v01", false, 0, D::NONE),
                            status("c01", false, 0, D::NONE), status("n02", true, 0, D::NONE),
                            status("v02", false, 0, D::NONE), status("c02", false, 0, D::NONE)}));
  EXPECT_EQ(savedJson(),
            R"([{"puzzle_id":"n01","unlocked":true,"unlock_cost":0,"clear_difficulty":0},)"
            R"({"puzzle_id":"v01","unlocked":false,"unlock_cost":0,"clear_difficulty":0},)"
            R"({"puzzle_id":"c01","unlocked":false,"unlock_cost":0,"clear_difficulty":0},)"
            R"({"puzzle_id":"n02","unlocked":true,"unlock_cost":0,"clear_difficulty":0},)"
            R"({"puzzle_id":"v02","unlocked":false,"unlock_cost":0,"clear_difficulty":0},)"
            R"({"puzzle_id":"c02","unlocked":false,"unlock_cost":0,"clear_difficulty":0}])");
}

TEST_F(UserTest, StoredFormIsCompactJsonWithMembersInOrder) {
  EXPECT_EQ(User::toJSON({status("p01", true, 0, D::NORMAL), status("p02", false, 1, D::NONE)}),
            R"([{"puzzle_id":"p01","unlocked":true,"unlock_cost":0,"clear_difficulty":2},)"
            R"({"puzzle_id":"p02","unlocked":false,"unlock_cost":1,"clear_difficulty":0}])");
  EXPECT_EQ(User::toJSON({}), "[]");
  // Ids are JSON-escaped, so whatever an id holds reads back as the same id.
  std::vector<PuzzleStatus> back;
  ASSERT_TRUE(User::fromJSON(User::toJSON({status("a\"b\\c", true, 2, D::HARD)}), back));
  EXPECT_EQ(back, (std::vector<PuzzleStatus>{status("a\"b\\c", true, 2, D::HARD)}));
}

TEST_F(UserTest, ReadsStoredStatusesLenientlyAsTheyWereWritten) {
  std::vector<PuzzleStatus> out;
  ASSERT_TRUE(User::fromJSON(
      R"([{"puzzle_id":"a","unlocked":1},{"puzzle_id":"b","unlocked":true,"unlock_cost":2}])",
      out));
  // Only JSON true unlocks; absent numbers are 0.
  EXPECT_EQ(out, (std::vector<PuzzleStatus>{status("a", false, 0, D::NONE),
                                            status("b", true, 2, D::NONE)}));
  for (const char* bad : {"", "{}", "[1]", "[{}]x", "[{\"puzzle_id\":\"a\"},]"})
    EXPECT_FALSE(User::fromJSON(bad, out)) << bad;
  EXPECT_TRUE(out.empty());
}

TEST_F(UserTest, ProgressComesBackExactlyAfterARestart) {
  start();
  user()->clearPuzzle("n02", D::HARD);
  user()->increasePuzzleUnlockCost("v01");
  user()->increasePuzzleUnlockCost("v02");
  user()->setLatestPlayPuzzle("n02");
  user()->setTutorialCompleted(true);
  user()->setPuzzleThumbnailZoomed(true);
  const auto before = statuses();
  const std::string stored = flushedString(User::KEY_PUZZLE);

  start();
  EXPECT_EQ(statuses(), before);
  EXPECT_EQ(statuses()[3], status("n02", true, 0, D::HARD));
  EXPECT_EQ(statuses()[4], status("v02", true, 1, D::NONE));
  EXPECT_EQ(user()->getLatestPlayPuzzle(), "n02");
  EXPECT_TRUE(user()->isTutorialCompleted());
  EXPECT_TRUE(user()->isPuzzleThumbnailZoomed());
  // Loading a complete list saves nothing.
  EXPECT_EQ(flushedString(User::KEY_PUZZLE), stored);
}

TEST_F(UserTest, FlagsDefaultToOffAndEverySetterFlushes) {
  start();
  EXPECT_EQ(user()->getLatestPlayPuzzle(), "");
  EXPECT_FALSE(user()->isTutorialCompleted());
  EXPECT_FALSE(user()->isPuzzleThumbnailZoomed());
  user()->setLatestPlayPuzzle("v02");
  user()->setTutorialCompleted(true);
  user()->setPuzzleThumbnailZoomed(true);
  EXPECT_EQ(flushedString(User::KEY_PUZZLE_LATEST_PLAY), "v02");
  EXPECT_TRUE(flushedBool(User::KEY_TUTORIAL_COMPLETED, false));
  EXPECT_TRUE(flushedBool(User::KEY_PUZZLE_THUMBNAIL_ZOOMED, false));
  user()->setTutorialCompleted(false);
  EXPECT_FALSE(flushedBool(User::KEY_TUTORIAL_COMPLETED, true));
}

TEST_F(UserTest, VideosUnlockAPuzzleWhenTheCountReachesItsCost) {
  start();
  for (int watched = 1; watched <= 4; ++watched) {
    user()->increasePuzzleUnlockCost("v01");
    EXPECT_EQ(user()->getPuzzleStatus("v01").unlockCost, watched);
    EXPECT_EQ(user()->isPuzzleUnlocked("v01"), watched >= 3) << watched;
  }
  EXPECT_NE(savedJson().find(
                R"({"puzzle_id":"v01","unlocked":true,"unlock_cost":4,"clear_difficulty":0})"),
            std::string::npos);
  // A NORMAL puzzle costs 0: counting never reaches it, and it was unlocked anyway.
  user()->increasePuzzleUnlockCost("n01");
  EXPECT_TRUE(user()->isPuzzleUnlocked("n01"));
  // A coming-soon puzzle with no cost is never unlocked by videos.
  user()->increasePuzzleUnlockCost("c01");
  EXPECT_FALSE(user()->isPuzzleUnlocked("c01"));
}

TEST_F(UserTest, AClearReplacesTheEarlierDifficulty) {
  start();
  EXPECT_FALSE(user()->isPuzzleCleared("n01"));
  user()->clearPuzzle("n01", D::HARD);
  user()->clearPuzzle("n01", D::EASY);
  EXPECT_EQ(user()->getPuzzleStatus("n01").clearDifficulty, D::EASY);
  EXPECT_TRUE(user()->isPuzzleCleared("n01"));
  user()->updatePuzzleStatus(status("n01", false, 5, D::NONE));
  EXPECT_EQ(user()->getPuzzleStatus("n01"), status("n01", false, 5, D::NONE));
  restart();
  writePuzzles(PUZZLES);
  loadDatabase();
  User::getInstance()->init();
  EXPECT_EQ(user()->getPuzzleStatus("n01"), status("n01", false, 5, D::NONE));
}

TEST_F(UserTest, ListsAndAllClearedCountOnlyTheRightMapTypes) {
  start();
  EXPECT_EQ(user()->getPuzzleStatusList(PuzzleWorldMapType::VIEW_ADS).size(), 2u);
  EXPECT_EQ(user()->getPuzzleStatusList(PuzzleWorldMapType::COMING_SOON)[1].puzzleId, "c02");

  user()->clearPuzzle("n01", D::EASY);
  EXPECT_FALSE(user()->isAllNormalPuzzleCleared());
  user()->clearPuzzle("n02", D::NORMAL);
  EXPECT_TRUE(user()->isAllNormalPuzzleCleared());
  EXPECT_FALSE(user()->isAllPuzzleCleared());
  user()->clearPuzzle("v01", D::HARD);
  user()->clearPuzzle("v02", D::EASY);
  // Coming-soon puzzles cannot be played, so they do not hold "all cleared" back.
  EXPECT_TRUE(user()->isAllPuzzleCleared());
}

TEST_F(UserTest, WithoutNormalPuzzlesAllNormalIsCleared) {
  start(R"([{"puzzle_id":"v01","world_map_type":1,"unlock_cost":1}])");
  EXPECT_TRUE(user()->isAllNormalPuzzleCleared());
  EXPECT_FALSE(user()->isAllPuzzleCleared());
}

TEST_F(UserTest, UnknownIdsChangeNothingButStillSave) {
  start();
  const auto before = statuses();
  EXPECT_EQ(user()->getPuzzleStatus("zz"), PuzzleStatus{});
  EXPECT_FALSE(user()->isPuzzleUnlocked("zz"));
  EXPECT_FALSE(user()->isPuzzleCleared("zz"));
  // Each save encrypts with a fresh IV, so a save shows as a new stored text.
  for (auto change : std::vector<std::function<void()>>{
           [&] { user()->unlockPuzzle("zz"); }, [&] { user()->increasePuzzleUnlockCost("zz"); },
           [&] { user()->clearPuzzle("zz", D::HARD); },
           [&] { user()->updatePuzzleStatus(status("zz", true, 1, D::EASY)); }}) {
    const std::string stored = flushedString(User::KEY_PUZZLE);
    change();
    EXPECT_NE(flushedString(User::KEY_PUZZLE), stored);
    EXPECT_EQ(statuses(), before);
  }
}

// Ways the stored value can fail to come back: damaged, cut short, another key, never
// encrypted, encrypted but not a status list.
class UserUnreadableProgress : public UserTest, public testing::WithParamInterface<const char*> {
 protected:
  std::string makeStored(const std::string& which) {
    const std::string good = encrypt(User::toJSON({status("n01", true, 0, D::HARD)}));
    if (which == "tampered") {
      std::string text = good;
      text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
      return text;
    }
    if (which == "truncated") return good.substr(0, good.size() - 5);
    if (which == "one byte") return good.substr(0, 1);
    if (which == "other key") {
      std::string key(DATA_ENCRYPTION_KEY);
      key[5] ^= 1;
      return QXSecurity::encryptAES256(User::toJSON({}), key);
    }
    if (which == "plain") return User::toJSON({status("n01", true, 0, D::HARD)});
    if (which == "not json") return encrypt("[{\"puzzle_id\":\"n01\"");
    if (which == "object") return encrypt(R"({"puzzle_id":"n01"})");
    if (which == "array of numbers") return encrypt("[1,2]");
    // Nesting that a recursive parser would follow until the stack ran out.
    if (which == "deeply nested") return encrypt(std::string(200000, '['));
    if (which == "deep but balanced")
      return encrypt(std::string(100000, '[') + std::string(100000, ']'));
    ADD_FAILURE() << which;
    return {};
  }
};

TEST_P(UserUnreadableProgress, IsKeptAsideAndFreshProgressIsSaved) {
  const std::string stored = makeStored(GetParam());
  storeProgress(stored);
  start();
  EXPECT_EQ(flushedString(User::KEY_PUZZLE_BACKUP), stored);
  // Fresh statuses, as on a first start, and saved so that the next start reads them.
  EXPECT_EQ(statuses().size(), 6u);
  EXPECT_TRUE(user()->isPuzzleUnlocked("n01"));
  EXPECT_FALSE(user()->isPuzzleCleared("n01"));
  EXPECT_EQ(savedJson(), User::toJSON(statuses()));

  // The store works again: progress made now survives a restart.
  user()->clearPuzzle("n02", D::EASY);
  start();
  EXPECT_EQ(user()->getPuzzleStatus("n02").clearDifficulty, D::EASY);
  EXPECT_EQ(flushedString(User::KEY_PUZZLE_BACKUP), stored);
}

INSTANTIATE_TEST_SUITE_P(Stored, UserUnreadableProgress,
                         testing::Values("tampered", "truncated", "one byte", "other key", "plain",
                                         "not json", "object", "array of numbers", "deeply nested",
                                         "deep but balanced"));

// Each damaged value seen is kept; earlier backups move down instead of being overwritten,
// a value seen again is not stored twice, and only the newest few are kept.
TEST_F(UserTest, DamagedValuesAreKeptAsNumberedBackupsNewestFirst) {
  std::vector<std::string> damaged;
  for (int n = 0; n < User::MAX_PUZZLE_BACKUPS + 2; ++n)
    damaged.push_back(encrypt("not progress " + std::to_string(n)));
  auto startWith = [&](const std::string& stored) {
    storeProgress(stored);
    start();
  };
  startWith(damaged[0]);
  startWith(damaged[1]);
  startWith(damaged[1]);
  EXPECT_EQ(flushedString(User::backupKey(0)), damaged[1]);
  EXPECT_EQ(flushedString(User::backupKey(1)), damaged[0]);
  EXPECT_EQ(flushedString(User::backupKey(2)), "<absent>");

  for (std::size_t n = 2; n < damaged.size(); ++n) startWith(damaged[n]);
  for (int index = 0; index < User::MAX_PUZZLE_BACKUPS; ++index)
    EXPECT_EQ(flushedString(User::backupKey(index)), damaged[damaged.size() - 1 - index]) << index;
  EXPECT_EQ(flushedString(User::backupKey(User::MAX_PUZZLE_BACKUPS)), "<absent>");
  EXPECT_EQ(User::backupKey(0), "USER_PUZZLE_BACKUP");
  EXPECT_EQ(User::backupKey(3), "USER_PUZZLE_BACKUP_3");
}

TEST_F(UserTest, AnEmptyStoredListIsReadNotReplaced) {
  storeProgress(encrypt("[]"));
  start("[]");
  EXPECT_TRUE(statuses().empty());
  EXPECT_EQ(flushedString(User::KEY_PUZZLE_BACKUP), "<absent>");
}

TEST_F(UserTest, PuzzlesAddedToTheDatabaseLaterGetAStatusThatWorks) {
  start(R"([{"puzzle_id":"n01"},{"puzzle_id":"v01","world_map_type":1,"unlock_cost":1}])");
  user()->clearPuzzle("n01", D::NORMAL);

  start();  // the database gained c01, n02, v02, c02
  EXPECT_EQ(statuses(), (std::vector<PuzzleStatus>{
                            status("n01", true, 0, D::NORMAL), status("v01", false, 0, D::NONE),
                            status("c01", false, 0, D::NONE), status("n02", true, 0, D::NONE),
                            status("v02", false, 0, D::NONE), status("c02", false, 0, D::NONE)}));
  EXPECT_EQ(savedJson(), User::toJSON(statuses()));

  user()->increasePuzzleUnlockCost("v02");
  user()->clearPuzzle("n02", D::HARD);
  EXPECT_TRUE(user()->isPuzzleUnlocked("v02"));
  EXPECT_TRUE(user()->isPuzzleCleared("n02"));
  start();
  EXPECT_EQ(user()->getPuzzleStatus("v02"), status("v02", true, 1, D::NONE));
  EXPECT_EQ(user()->getPuzzleStatus("n02"), status("n02", true, 0, D::HARD));
}

TEST_F(UserTest, StatusesOfPuzzlesThatLeftTheDatabaseStayButCountForNothing) {
  start();
  user()->clearPuzzle("n01", D::EASY);
  const std::string n02 = User::toJSON({user()->getPuzzleStatus("n02")});

  // n02 (never cleared) and v02 are gone from the database.
  start(R"([{"puzzle_id":"n01"},{"puzzle_id":"v01","world_map_type":1,"unlock_cost":3},)"
        R"({"puzzle_id":"c01","world_map_type":2},{"puzzle_id":"c02","world_map_type":2}])");
  EXPECT_EQ(statuses().size(), 6u);
  EXPECT_EQ(user()->getPuzzleStatus("n02"), status("n02", true, 0, D::NONE));
  EXPECT_EQ(user()->getPuzzleStatusList(PuzzleWorldMapType::NORMAL).size(), 1u);
  EXPECT_TRUE(user()->isAllNormalPuzzleCleared());
  user()->clearPuzzle("v01", D::EASY);
  EXPECT_TRUE(user()->isAllPuzzleCleared());
  // Still stored: a later database that brings n02 back finds its status.
  EXPECT_NE(savedJson().find(n02.substr(1, n02.size() - 2)), std::string::npos);
}

TEST_F(UserTest, AnUnreachableCipherSavesNothingRatherThanWipingTheProgress) {
  start();
  user()->clearPuzzle("n01", D::HARD);
  const std::string stored = flushedString(User::KEY_PUZZLE);

  quillox::PluginBridge::getInstance().reset();
  user()->clearPuzzle("n02", D::HARD);
  EXPECT_FALSE(user()->commitPuzzle());
  EXPECT_EQ(flushedString(User::KEY_PUZZLE), stored);

  installCipher();
  start();
  EXPECT_EQ(user()->getPuzzleStatus("n01").clearDifficulty, D::HARD);
}

// A save interrupted by the process being killed: the store must give back the last state
// that a save completed (or, if the kill came after the write but before the report, the one
// being saved), never a damaged or older value.
TEST_F(UserTest, AProcessKilledMidSaveLeavesTheLastSavedProgress) {
  start();
  restart();  // the child opens its own store connection from the file

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    loadDatabase();
    User::getInstance()->init();
    for (int save = 1;; ++save) {
      // Each save n records n videos for v01; the count tells which save came back.
      User::getInstance()->updatePuzzleStatus(status("v01", false, save, D::NONE));
      if (write(pipeFds[1], &save, sizeof save) != sizeof save) _exit(1);
    }
  }
  close(pipeFds[1]);
  int reported = 0;
  int value = 0;
  // Let a few dozen saves complete, then kill the child wherever it is.
  while (reported < 40 && read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
  std::this_thread::sleep_for(std::chrono::microseconds(700));
  kill(child, SIGKILL);
  while (read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
  close(pipeFds[0]);
  int wstatus = 0;
  ASSERT_EQ(waitpid(child, &wstatus, 0), child);
  ASSERT_TRUE(WIFSIGNALED(wstatus));
  ASSERT_GE(reported, 40);

  loadDatabase();
  User::getInstance()->init();
  const int recovered = user()->getPuzzleStatus("v01").unlockCost;
  EXPECT_TRUE(recovered == reported || recovered == reported + 1)
      << "reported " << reported << ", recovered " << recovered;
  EXPECT_EQ(flushedString(User::KEY_PUZZLE_BACKUP), "<absent>");
  EXPECT_EQ(statuses().size(), 6u);
}

}  // namespace
}  // namespace tessaroam::test

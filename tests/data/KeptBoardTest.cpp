/*
 * Checks the saved state of an unfinished puzzle, from its JSON form to its encrypted entry in the
 * key-value store. A save turns the board into JSON, encrypts it and writes it under a key made of
 * the puzzle id and the difficulty number. A load reverses these steps and then compares the board
 * with the current puzzle data; a board that cannot be read or no longer fits is deleted and
 * logged. The last test kills a saving process to show that an interrupted save leaves a whole
 * board behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/KeptBoard.h"
#include "data/KeptBoardStore.h"
#include "engine/base/Logger.h"
#include "tests/data/DataTestSupport.h"

namespace tessaroam::test {
namespace {

using D = PuzzleDifficulty;

// A 3 × 2 puzzle (three cells across, two down): six pieces.
PuzzleData puzzle(int rows = 3, int columns = 2, const std::string& id = "p01") {
  PuzzleData data;
  data.puzzleId = id;
  data.rows = rows;
  data.columns = columns;
  return data;
}

// Pieces 1, 5 and 3 lie on the board (5 on a wrong cell); 2, 6, 4 wait in the tray.
KeptBoard board(D difficulty = D::NORMAL) {
  // A cell holds a piece number, or 0 when it is bare. The three pieces on cells and the three in
  // the tray account for 1 to 6 once each, and the fit cases below break one part of this at a
  // time.
  return KeptBoard{"p01", difficulty, 3, 2, {1, 0, 5, 0, 0, 3}, {2, 6, 4}};
}

TEST(KeptBoardTest, StoredFormIsCompactJsonThatReadsBackTheSame) {
  const KeptBoard kept = board();
  // The difficulty is stored as its number, 2 for NORMAL, so renumbering the enum would change the
  // meaning of boards already saved.
  EXPECT_EQ(kept.toJSON(), R"({"puzzle_id":"p01","difficulty":2,"rows":3,"columns":2,)"
                           R"("cells":[1,0,5,0,0,3],"tray":[2,6,4]})");
  EXPECT_EQ(KeptBoard::fromJSON(kept.toJSON()), kept);
  // This board lacks its six pieces and still reads back. fromJSON judges the form of the text,
  // and whether the pieces add up is left to checkAgainst.
  const KeptBoard empty{"p01", D::HARD, 3, 2, {0, 0, 0, 0, 0, 0}, {}};
  EXPECT_EQ(KeptBoard::fromJSON(empty.toJSON()), empty);
}

TEST(KeptBoardTest, TextsThatAreNotABoardReadAsNothing) {
  // The later texts have every member but give one the wrong type: an id as a number, a difficulty
  // as text, a cell as text or as a fraction, a tray as an object. One bad cell rejects the whole
  // board, since dropping it would shift the cells after it.
  for (const char* text :
       {"", "not json", "[]", R"({"puzzle_id":"p01"})",
        R"({"puzzle_id":7,"difficulty":2,"rows":3,"columns":2,"cells":[],"tray":[]})",
        R"({"puzzle_id":"p01","difficulty":"2","rows":3,"columns":2,"cells":[],"tray":[]})",
        R"({"puzzle_id":"p01","difficulty":2,"rows":3,"columns":2,"cells":[1,"0"],"tray":[]})",
        R"({"puzzle_id":"p01","difficulty":2,"rows":3,"columns":2,"cells":[1.5],"tray":[]})",
        R"({"puzzle_id":"p01","difficulty":2,"rows":3,"columns":2,"cells":[],"tray":{}})"})
    EXPECT_FALSE(KeptBoard::fromJSON(text).has_value()) << text;
}

struct FitCase {
  const char* name;
  KeptBoard board;
  PuzzleData data;
  D difficulty;
  const char* problem;  // a part of the reason; empty when the board fits
};
// The case name is enough in a failure message, because the reason itself is printed by the
// expectation.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class KeptBoardFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(KeptBoardFitTest, OnlyABoardOfTheSamePuzzleGridAndPiecesFits) {
  const FitCase& c = GetParam();
  const std::string problem = c.board.checkAgainst(c.data, c.difficulty);
  // The fitting case needs its own branch: an empty text is found inside any string, so the search
  // below would pass whatever reason came back.
  if (std::string(c.problem).empty())
    EXPECT_EQ(problem, "");
  else
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
}

// Keeps the puzzle, difficulty and grid of board(), so a case differs just in its pieces. The
// sizes are not checked here, which lets a case pass five cells for a grid of six.
KeptBoard with(std::vector<int> cells, std::vector<int> tray) {
  KeptBoard b = board();
  b.cells = std::move(cells);
  b.tray = std::move(tray);
  return b;
}

// The full board has pieces 6 and 5 swapped and fits, since a piece has to be present, not in its
// right place. "cellsShort" holds six different pieces, so its cell count alone is wrong.
// "pieceTooLarge" also lacks piece 3, yet the number out of range is the reason expected. The
// lambda turns the names into test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptBoardFitTest,
    testing::Values(
        FitCase{"fits", board(), puzzle(), D::NORMAL, ""},
        FitCase{"fullBoard", with({1, 2, 3, 4, 6, 5}, {}), puzzle(), D::NORMAL, ""},
        FitCase{"otherPuzzle", board(), puzzle(3, 2, "p02"), D::NORMAL, "belongs to puzzle"},
        FitCase{"otherDifficulty", board(), puzzle(), D::HARD, "difficulty"},
        // The same six pieces on a grid turned the other way: every picture moved.
        FitCase{"gridTurned", board(), puzzle(2, 3), D::NORMAL, "grid is 3 x 2"},
        FitCase{"gridGrew", board(), puzzle(3, 3), D::NORMAL, "grid is 3 x 2"},
        FitCase{"cellsShort", with({1, 0, 5, 0, 0}, {2, 6, 4, 3}), puzzle(), D::NORMAL, "cells"},
        FitCase{"pieceTooLarge", with({1, 0, 5, 0, 0, 7}, {2, 6, 4}), puzzle(), D::NORMAL,
                "piece 7 is not"},
        FitCase{"pieceNegative", with({1, 0, 5, 0, -1, 3}, {2, 6, 4}), puzzle(), D::NORMAL,
                "piece -1 is not"},
        FitCase{"emptyInTray", with({1, 0, 5, 0, 0, 3}, {2, 0, 6, 4}), puzzle(), D::NORMAL,
                "piece 0 is not"},
        FitCase{"twiceOnBoard", with({1, 1, 5, 0, 0, 3}, {2, 6, 4}), puzzle(), D::NORMAL,
                "piece 1 is there twice"},
        FitCase{"boardAndTray", with({1, 0, 5, 0, 0, 3}, {2, 6, 4, 5}), puzzle(), D::NORMAL,
                "piece 5 is there twice"},
        FitCase{"missing", with({1, 0, 5, 0, 0, 3}, {2, 6}), puzzle(), D::NORMAL,
                "piece 4 is missing"}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(KeptBoardTest, PlacedShareCountsCellsHoldingAPieceRoundedDown) {
  EXPECT_EQ(board().getPlacedPercent(), 50);
  // One piece on six cells is 16.67 percent, rounded down to 16.
  EXPECT_EQ(with({1, 0, 0, 0, 0, 0}, {}).getPlacedPercent(), 16);
  // Pieces 6 and 5 are swapped, so 100 means that the cells are full, not that the puzzle is
  // solved.
  EXPECT_EQ(with({1, 2, 3, 4, 6, 5}, {}).getPlacedPercent(), 100);
  EXPECT_EQ(with({0, 0, 0, 0, 0, 0}, {}).getPlacedPercent(), 0);
}

class KeptBoardStoreTest : public DataFixture {
 protected:
  // The sink set by captureLog holds a pointer to this fixture. It is removed before the fixture
  // goes away, as a later log line would otherwise write into a destroyed object.
  void TearDown() override {
    engine::Logger::setSink({});
    engine::Logger::resetDeveloperLines();
    DataFixture::TearDown();
  }
  // The log lines written from now on.
  std::vector<std::string>& captureLog() {
    // Returns a reference to the growing list, so a test fetches it once and sees the lines that
    // are logged afterwards.
    engine::Logger::setDeveloperLinesEnabled(true);
    engine::Logger::setSink(
        [this](engine::LogLevel, const std::string& line) { logged_.push_back(line); });
    return logged_;
  }
  std::vector<std::string> logged_;
};

TEST_F(KeptBoardStoreTest, ABoardIsStoredEncryptedUnderItsPuzzleAndDifficulty) {
  ASSERT_TRUE(KeptBoardStore::save(board()));
  // The key ends in the difficulty number, here 2 for NORMAL, which is why the EASY board of the
  // same puzzle is a separate entry.
  const std::string stored = flushedString("USER_KEPT_BOARD_p01_2");
  ASSERT_NE(stored, "<absent>");
  EXPECT_EQ(stored.find("cells"), std::string::npos) << "stored in the clear";
  EXPECT_EQ(decrypt(stored), board().toJSON());
  EXPECT_EQ(KeptBoardStore::load(puzzle(), D::NORMAL), board());
  EXPECT_TRUE(KeptBoardStore::has("p01", D::NORMAL));
  EXPECT_FALSE(KeptBoardStore::has("p01", D::EASY));
}

TEST_F(KeptBoardStoreTest, ThreeDifficultiesKeepThreeBoardsAcrossARestart) {
  // Four, two and one of six cells are filled, which makes 66, 33 and 16 percent. The best share
  // is 66 until the EASY board is discarded, then 33.
  const KeptBoard easy{"p01", D::EASY, 3, 2, {1, 2, 3, 4, 0, 0}, {6, 5}};
  const KeptBoard normal{"p01", D::NORMAL, 3, 2, {0, 2, 0, 0, 0, 6}, {1, 5, 3, 4}};
  const KeptBoard hard{"p01", D::HARD, 3, 2, {0, 0, 0, 0, 4, 0}, {3, 2, 6, 1, 5}};
  ASSERT_TRUE(KeptBoardStore::save(easy));
  ASSERT_TRUE(KeptBoardStore::save(normal));
  ASSERT_TRUE(KeptBoardStore::save(hard));
  // After the restart the boards have to come from what save wrote, not from anything held in
  // memory.
  restart();
  EXPECT_EQ(KeptBoardStore::load(puzzle(), D::EASY), easy);
  EXPECT_EQ(KeptBoardStore::load(puzzle(), D::NORMAL), normal);
  EXPECT_EQ(KeptBoardStore::load(puzzle(), D::HARD), hard);
  EXPECT_EQ(KeptBoardStore::getBestPlacedPercent(puzzle()), 66);

  KeptBoardStore::discard("p01", D::EASY);
  restart();
  EXPECT_FALSE(KeptBoardStore::load(puzzle(), D::EASY).has_value());
  EXPECT_EQ(KeptBoardStore::load(puzzle(), D::NORMAL), normal);
  EXPECT_EQ(KeptBoardStore::getBestPlacedPercent(puzzle()), 33);
  EXPECT_EQ(KeptBoardStore::getPlacedPercent(puzzle(), D::HARD), 16);
  // A puzzle without a kept board gives no value, which a caller can tell from a board with 0
  // percent placed.
  EXPECT_FALSE(KeptBoardStore::getBestPlacedPercent(puzzle(3, 2, "p02")).has_value());
}

// A content update may change a puzzle's grid; its kept boards must not be laid out on it.
TEST_F(KeptBoardStoreTest, AStaleOrUnreadableBoardIsDroppedWithALogLine) {
  std::vector<std::string>& log = captureLog();
  ASSERT_TRUE(KeptBoardStore::save(board()));
  // The puzzle now has 4 rows where the board was saved with 3. Loading it also deletes the entry,
  // so the same board is not tried and logged again.
  EXPECT_FALSE(KeptBoardStore::load(puzzle(4, 2), D::NORMAL).has_value());
  EXPECT_EQ(flushedString("USER_KEPT_BOARD_p01_2"), "<absent>");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("USER_KEPT_BOARD_p01_2"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("grid is 3 x 2"), std::string::npos) << log[0];

  // The first text fails to decrypt; the second decrypts to JSON that lacks most members. Both are
  // put into the store directly, as save would not produce them.
  for (const std::string& damaged : {std::string("garbage"), encrypt("{\"cells\":[]}")}) {
    store()->setStringForKey("USER_KEPT_BOARD_p01_3", damaged);
    store()->flush();
    EXPECT_FALSE(KeptBoardStore::load(puzzle(), D::HARD).has_value());
    EXPECT_FALSE(KeptBoardStore::has("p01", D::HARD));
  }
  // One line from the changed grid and one from each damaged text.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(KeptBoardStoreTest, NoKeyForWhatCannotNameAPuzzleOrAPlayedDifficulty) {
  EXPECT_EQ(KeptBoardStore::keyFor("p01", D::HARD), "USER_KEPT_BOARD_p01_3");
  // Ids follow the same rule as puzzle folders. An empty key is the sign that nothing may be
  // stored, and save answers it with false.
  for (const char* id : {"", "p 01", "../p01", "p01'--", "p01_3\n"})
    EXPECT_EQ(KeptBoardStore::keyFor(id, D::EASY), "") << id;
  EXPECT_EQ(KeptBoardStore::keyFor("p01", D::NONE), "");
  EXPECT_EQ(KeptBoardStore::keyFor("p01", static_cast<D>(4)), "");
  KeptBoard odd = board();
  odd.puzzleId = "../p01";
  EXPECT_FALSE(KeptBoardStore::save(odd));
}

TEST_F(KeptBoardStoreTest, AnUnreachableCipherLeavesTheStoredBoardAsItWas) {
  ASSERT_TRUE(KeptBoardStore::save(board()));
  // With the plugin host gone, encryption gives empty text. save must notice that before it
  // writes, or the good board would be replaced by an empty entry.
  quillox::PluginBridge::getInstance().reset();
  EXPECT_FALSE(KeptBoardStore::save(with({1, 2, 5, 0, 0, 3}, {6, 4})));
  // The cipher has to be back before loading, since otherwise the stored board could not be
  // decrypted and compared.
  installCipher();
  EXPECT_EQ(KeptBoardStore::load(puzzle(), D::NORMAL), board());
}

// Save n puts pieces 1 .. n % 7 on their cells and the rest in the tray, in an order that
// turns with n, so that every save differs from the one before and a mixture of two saves
// would not be a board at all.
KeptBoard nthBoard(int n) {
  // For n = 9, placed is 2: cells 0 and 1 hold pieces 1 and 2, the loop visits 4, 5, 6, 1, 2, 3,
  // and the tray becomes 4, 5, 6, 3. Neighbouring saves differ in n % 7 and so in the number of
  // pieces placed.
  const int placed = n % 7;
  KeptBoard b{"p01", D::HARD, 3, 2, std::vector<int>(6, 0), {}};
  for (int piece = 1; piece <= 6; ++piece) {
    if (piece <= placed) b.cells[static_cast<std::size_t>(piece - 1)] = piece;
  }
  for (int i = 0; i < 6; ++i) {
    const int piece = (i + n) % 6 + 1;
    if (piece > placed) b.tray.push_back(piece);
  }
  return b;
}

// The kill may come at any moment of a save: what comes back is the board of the last save
// that was reported done, or of the one under way, and it fits the puzzle.
TEST_F(KeptBoardStoreTest, AProcessKilledMidSaveLeavesTheLastOrTheNewBoard) {
  restart();
  // The child reports finished saves through this pipe. It is the parent's sole knowledge of how
  // far the child came, because the two share no memory after the fork.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child saves until it is killed. It leaves through _exit on failure, so that it does not
  // run the exit handlers inherited from the test program or go on with the parent's tests.
  if (child == 0) {
    close(pipeFds[0]);
    for (int save = 1;; ++save) {
      if (!KeptBoardStore::save(nthBoard(save))) _exit(1);
      // The number is sent after save has returned true, so a number read by the parent stands for
      // a finished save.
      if (write(pipeFds[1], &save, sizeof save) != sizeof save) _exit(1);
    }
  }
  // The parent must give up its own write end. While it stays open, the second read loop would
  // wait forever instead of seeing the end of the pipe after the child's death.
  close(pipeFds[1]);
  int reported = 0;
  int value = 0;
  while (reported < 40 && read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
  // The child goes on saving during this pause, so the kill lands at a varying point of a later
  // save.
  std::this_thread::sleep_for(std::chrono::microseconds(500));
  // Numbers sent before the kill may still wait in the pipe. The loop that follows drains them, so
  // reported ends as the last save the child announced and not the one at which the parent stopped
  // counting.
  kill(child, SIGKILL);
  while (read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
  close(pipeFds[0]);
  int wstatus = 0;
  ASSERT_EQ(waitpid(child, &wstatus, 0), child);
  // Proves that the signal ended the child; a failed save would have ended it with exit code 1.
  ASSERT_TRUE(WIFSIGNALED(wstatus));
  ASSERT_GE(reported, 40);

  restart();
  const std::optional<KeptBoard> recovered = KeptBoardStore::load(puzzle(), D::HARD);
  ASSERT_TRUE(recovered.has_value());
  // Two boards are right: the kill may also fall after save number reported + 1 was stored but
  // before its number was sent.
  EXPECT_TRUE(*recovered == nthBoard(reported) || *recovered == nthBoard(reported + 1))
      << "reported " << reported << ", recovered " << recovered->toJSON();
}

}  // namespace
}  // namespace tessaroam::test

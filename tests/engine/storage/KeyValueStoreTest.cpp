/*
 * Checks KeyValueStore against real files in a temporary folder. Most tests follow one pattern:
 * write values, flush or close the store, then open the same path again and compare. The
 * parameterized suites vary one part of that pattern: the type a value is read as, the kind of
 * damage done to the file, or the object found in the file's place. The crash test kills a writing
 * child process and inspects what it left behind. The final test covers the process-wide instance,
 * whose path and writable folder are global and must be put back afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TestEnvironment.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using tessaroam::test::TestEnvironment;

// Reads raw bytes, zeros included. A file that cannot be opened yields an empty string rather than
// an error, so a comparison has to catch that case.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes can be read back as soon as this returns.
void writeFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Byte strings of a few kilobytes: compared without printing them.
bool sameBytes(const std::string& a, const std::string& b) { return a == b; }

class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = TestEnvironment::makeTempDir("kv");
    path = (dir / KeyValueStore::DEFAULT_FILE_NAME).string();
  }
  // Opens a new store on the shared path, so calling it again after closing the first store reads
  // what really reached the file.
  std::unique_ptr<KeyValueStore> open() { return std::make_unique<KeyValueStore>(path); }

  fs::path dir;
  std::string path;
};

TEST_F(KeyValueStoreTest, EveryTypeSurvivesAReopenExactly) {
  // The explicit length keeps the bytes after the embedded zero; without it the string would end
  // after "a".
  const std::string binary("a\0b\xff\xfe", 5);
  {
    auto store = open();
    ASSERT_TRUE(store->isPersistent());
    store->setBoolForKey("USER_TUTORIAL_COMPLETED", true);
    store->setBoolForKey("QUILLOX_BGM_MUTE", false);
    store->setIntegerForKey("QUILLOX_RUN_COUNT", INT_MIN);
    store->setIntegerForKey("max", INT_MAX);
    store->setFloatForKey("f", 0.1f);
    store->setDoubleForKey("d", 1.0 / 3.0);
    store->setDoubleForKey("big", 1e308);
    store->setStringForKey("USER_PUZZLE", "Zm9v+/=\n한국어 é");
    store->setStringForKey("bytes", binary);
    store->setStringForKey("empty", "");
    ASSERT_TRUE(store->flush());
  }
  auto store = open();
  // The defaults passed here are the opposite of the stored values, so a lost key cannot pass as a
  // correct answer.
  EXPECT_TRUE(store->getBoolForKey("USER_TUTORIAL_COMPLETED", false));
  EXPECT_FALSE(store->getBoolForKey("QUILLOX_BGM_MUTE", true));
  EXPECT_EQ(store->getIntegerForKey("QUILLOX_RUN_COUNT"), INT_MIN);
  EXPECT_EQ(store->getIntegerForKey("max"), INT_MAX);
  EXPECT_EQ(store->getFloatForKey("f"), 0.1f);
  EXPECT_EQ(store->getDoubleForKey("d"), 1.0 / 3.0);
  EXPECT_EQ(store->getDoubleForKey("big"), 1e308);
  EXPECT_EQ(store->getStringForKey("USER_PUZZLE"), "Zm9v+/=\n한국어 é");
  EXPECT_EQ(store->getStringForKey("bytes"), binary);
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getStringForKey("empty", "default"), "");
}

struct ReadCase {
  const char* name;
  std::function<void(KeyValueStore&)> set;
  std::function<void(const KeyValueStore&)> check;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The base is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base and make its members ambiguous.
class KeyValueStoreReads : public KeyValueStoreTest,
                           public testing::WithParamInterface<ReadCase> {};

// Reading a value as another type converts what converts cleanly and falls back to the default
// otherwise.
TEST_P(KeyValueStoreReads, ConvertsOrFallsBackToTheDefault) {
  auto store = open();
  GetParam().set(*store);
  GetParam().check(*store);
  ASSERT_TRUE(store->flush());
  // Closes the first store, so the check below gets its answers from the file and not from this
  // object's memory.
  store.reset();
  GetParam().check(*open());  // the same answers after a round trip through the file
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, KeyValueStoreReads,
    testing::Values(
        ReadCase{"Absent", [](KeyValueStore&) {},
                 [](const KeyValueStore& s) {
                   EXPECT_FALSE(s.hasKey("k"));
                   EXPECT_TRUE(s.getBoolForKey("k", true));
                   EXPECT_EQ(s.getIntegerForKey("k", 7), 7);
                   EXPECT_EQ(s.getFloatForKey("k", 1.5f), 1.5f);
                   EXPECT_EQ(s.getStringForKey("k", "dflt"), "dflt");
                 }},
        ReadCase{"NumericText", [](KeyValueStore& s) { s.setStringForKey("k", "1700000000"); },
                 [](const KeyValueStore& s) {
                   // The text is a whole number and fits an int, whose maximum is 2147483647, so
                   // the numeric getters convert it; being non-zero, it also reads as true.
                   EXPECT_EQ(s.getIntegerForKey("k", -1), 1700000000);
                   EXPECT_EQ(s.getDoubleForKey("k", -1), 1700000000.0);
                   EXPECT_TRUE(s.getBoolForKey("k", false));
                 }},
        ReadCase{"TextWithTrailingJunk", [](KeyValueStore& s) { s.setStringForKey("k", "12ab"); },
                 [](const KeyValueStore& s) {
                   // The leading 12 is not accepted: text must be a number as a whole, or the
                   // default comes back. The stored text itself stays readable.
                   EXPECT_EQ(s.getIntegerForKey("k", -1), -1);
                   EXPECT_EQ(s.getDoubleForKey("k", -1), -1.0);
                   EXPECT_TRUE(s.getBoolForKey("k", true));
                   EXPECT_EQ(s.getStringForKey("k"), "12ab");
                 }},
        ReadCase{"IntegerAsText", [](KeyValueStore& s) { s.setIntegerForKey("k", -42); },
                 [](const KeyValueStore& s) {
                   EXPECT_EQ(s.getStringForKey("k"), "-42");
                   EXPECT_EQ(s.getDoubleForKey("k"), -42.0);
                 }},
        ReadCase{"DoubleOutOfIntRange", [](KeyValueStore& s) { s.setDoubleForKey("k", 1e12); },
                 [](const KeyValueStore& s) {
                   // 1e12 lies beyond the int range, so the default is returned instead of a
                   // truncated number. As text it is written out in full, without an exponent.
                   EXPECT_EQ(s.getIntegerForKey("k", 5), 5);
                   EXPECT_EQ(s.getStringForKey("k"), "1000000000000");
                 }},
        ReadCase{"BoolWords",
                 [](KeyValueStore& s) {
                   s.setStringForKey("t", "true");
                   s.setStringForKey("f", "false");
                 },
                 [](const KeyValueStore& s) {
                   EXPECT_TRUE(s.getBoolForKey("t", false));
                   EXPECT_FALSE(s.getBoolForKey("f", true));
                 }}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ChangesAreVisibleAtOnceButReachTheFileOnlyOnFlush) {
  auto store = open();
  store->setIntegerForKey("QUILLOX_RUN_COUNT", 1);
  store->setStringForKey("gone", "soon");
  ASSERT_TRUE(store->flush());

  // An overwrite and a deletion are both left pending, as the two could reach the file by
  // different ways.
  store->setIntegerForKey("QUILLOX_RUN_COUNT", 2);
  store->deleteValueForKey("gone");
  EXPECT_EQ(store->getIntegerForKey("QUILLOX_RUN_COUNT"), 2);
  EXPECT_FALSE(store->hasKey("gone"));
  {
    // A second reader of the same file sees the flushed state only.
    KeyValueStore reader(path);
    EXPECT_EQ(reader.getIntegerForKey("QUILLOX_RUN_COUNT"), 1);
    EXPECT_EQ(reader.getStringForKey("gone"), "soon");
  }
  ASSERT_TRUE(store->flush());
  KeyValueStore reader(path);
  EXPECT_EQ(reader.getIntegerForKey("QUILLOX_RUN_COUNT"), 2);
  EXPECT_FALSE(reader.hasKey("gone"));
}

TEST_F(KeyValueStoreTest, ClosingTheStoreKeepsPendingChanges) {
  // The store is a temporary that is destroyed at the end of this statement, before the next line
  // opens the file again. There is no flush call, so the destructor has to do the saving.
  open()->setStringForKey("USER_PUZZLE_LATEST_PLAY", "p07");
  EXPECT_EQ(open()->getStringForKey("USER_PUZZLE_LATEST_PLAY"), "p07");
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
  // Pasted into a statement, this key would close the string literal and drop the table. Reading
  // back "keep" afterwards shows that the table is still there.
  const std::string hostile = "x'); DROP TABLE kv; --";
  {
    auto store = open();
    store->setStringForKey("keep", "me");
    store->setStringForKey(hostile, "value");
    store->setStringForKey("quote'\"", "q");
    ASSERT_TRUE(store->flush());
  }
  auto store = open();
  EXPECT_EQ(store->getStringForKey(hostile), "value");
  EXPECT_EQ(store->getStringForKey("quote'\""), "q");
  EXPECT_EQ(store->getStringForKey("keep"), "me");
}

TEST_F(KeyValueStoreTest, UnopenableFileLeavesAWorkingInMemoryStore) {
  KeyValueStore store((dir / "no/such/dir/store.sqlite").string());
  EXPECT_FALSE(store.isPersistent());
  store.setIntegerForKey("k", 3);
  EXPECT_EQ(store.getIntegerForKey("k"), 3);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(fs::exists(dir / "no"));
}

// ---- damaged files --------------------------------------------------------------------------

void writeGarbage(const std::string& path) {
  // The formula makes the same 20000 bytes on each run. The first is 0, so the file does not begin
  // with SQLite's "SQLite format 3" header.
  std::string garbage;
  for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 251));
  writeFile(path, garbage);
}

void writeHealthyStoreWithManyPages(const std::string& path) {
  // 400 values of 200 bytes give at least 80000 bytes, enough for the callers that overwrite parts
  // of the file. The store closes on return, so its bytes can then be read and changed directly.
  KeyValueStore store(path);
  for (int i = 0; i < 400; ++i)
    store.setStringForKey("key" + std::to_string(i),
                          std::string(200, static_cast<char>('a' + i % 26)));
  ASSERT_TRUE(store.flush());
}

// Overwrites pages in the middle of a healthy store (its header stays intact).
void damagePages(const std::string& path) {
  writeHealthyStoreWithManyPages(path);
  std::string bytes = readFile(path);
  // Makes sure the overwritten range of 4096 to 12287 lies inside the file. A failed ASSERT only
  // leaves this function, so the test checks HasFatalFailure after calling it.
  ASSERT_GT(bytes.size(), 16384u);
  for (std::size_t i = 4096; i < 12288; ++i) bytes[i] = static_cast<char>(i * 31);
  writeFile(path, bytes);
}

// A valid SQLite file whose "kv" table is not ours.
void writeForeignSchema(const std::string& path) {
  // The damage test calls this twice, and the second time a working store is at the path. Without
  // the removal, CREATE TABLE would run into its kv table and fail.
  fs::remove(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (a INTEGER, b INTEGER); INSERT INTO kv VALUES (1, 2)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A healthy store with one header byte changed; SQLite then refuses to write or read it.
template <std::size_t OFFSET, char VALUE>
void changeHeaderByte(const std::string& path) {
  writeHealthyStoreWithManyPages(path);
  std::string bytes = readFile(path);
  ASSERT_GT(bytes.size(), 100u);
  // SQLite's header holds the write version at offset 18, the read version at 19 and the low byte
  // of the schema format at 47. It knows versions 1 and 2 and formats 1 to 4, so 3 and 9 are
  // values it does not support. As template arguments they leave a plain function that fits
  // DamageCase::damage.
  bytes[OFFSET] = VALUE;
  writeFile(path, bytes);
}

// Our table with a column that refuses every row the store writes.
void writeExtraNotNullColumn(const std::string& path) {
  fs::remove(path);
  // The extra column has no default, so an insert that names only key and value fails, although
  // the existing row reads normally.
  runSql(path,
         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value, extra NOT NULL);"
         "INSERT INTO kv VALUES ('key0', 'a', 1)");
}

void writeAbortingTrigger(const std::string& path) {
  fs::remove(path);
  // key0 goes in before the trigger exists; later inserts are aborted. Reading works, so only an
  // attempt to write can reveal this damage.
  runSql(path,
         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value);"
         "INSERT INTO kv VALUES ('key0', 'a');"
         "CREATE TRIGGER no_more BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'no'); END");
}

struct DamageCase {
  const char* name;
  // Called with the store's path, where it leaves a broken file. It must also cope with a file
  // already being there, because the test calls it twice.
  void (*damage)(const std::string& path);
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class KeyValueStoreDamage : public KeyValueStoreTest,
                            public testing::WithParamInterface<DamageCase> {};

TEST_P(KeyValueStoreDamage, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
  GetParam().damage(path);
  // An ASSERT that fails inside a helper does not end the test by itself; this does, before a
  // half-made file is judged.
  ASSERT_FALSE(HasFatalFailure());
  const std::string damagedBytes = readFile(path);
  {
    auto store = open();
    ASSERT_TRUE(store->isPersistent());
    // The damage has to be noticed while opening, as nothing has been read or written through this
    // store yet.
    EXPECT_EQ(store->getLastCorruptPath(), path + ".corrupt-1");
    EXPECT_TRUE(sameBytes(readFile(path + ".corrupt-1"), damagedBytes));
    EXPECT_FALSE(store->hasKey("key0"));
    store->setIntegerForKey("QUILLOX_RUN_COUNT", 1);
    ASSERT_TRUE(store->flush());
  }
  EXPECT_EQ(open()->getIntegerForKey("QUILLOX_RUN_COUNT"), 1);

  // A second damaged file does not overwrite the first one moved aside.
  GetParam().damage(path);
  ASSERT_FALSE(HasFatalFailure());
  auto store = open();
  // The name ending in 1 is taken, so the number goes up to 2.
  EXPECT_EQ(store->getLastCorruptPath(), path + ".corrupt-2");
  EXPECT_TRUE(sameBytes(readFile(path + ".corrupt-1"), damagedBytes));
  EXPECT_TRUE(store->isPersistent());
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreDamage,
                         testing::Values(DamageCase{"Garbage", writeGarbage},
                                         DamageCase{"DamagedPages", damagePages},
                                         DamageCase{"ForeignSchema", writeForeignSchema},
                                         DamageCase{"WriteVersion", changeHeaderByte<18, 3>},
                                         DamageCase{"ReadVersion", changeHeaderByte<19, 3>},
                                         DamageCase{"SchemaFormat", changeHeaderByte<47, 9>},
                                         DamageCase{"ExtraNotNullColumn", writeExtraNotNullColumn},
                                         DamageCase{"AbortingTrigger", writeAbortingTrigger}),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           return std::string(info.param.name);
                         });

// Things in the store's place that SQLite must never be pointed at (a FIFO would block the
// start for good): memory only, the file left as it is, and the problem reported once.
struct NotAFileCase {
  const char* name;
  // Puts the obstacle into the test's folder, or picks an existing path, and returns the path to
  // open.
  std::function<std::string(const fs::path& dir)> make;
};

void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class KeyValueStoreNotAFile : public KeyValueStoreTest,
                              public testing::WithParamInterface<NotAFileCase> {};

TEST_P(KeyValueStoreNotAFile, RunsInMemoryAndSaysSoOnce) {
  const std::string target = GetParam().make(dir);
  std::vector<std::string> reports;
  // The handler is shared by the whole process and refers to the local reports, so it must be
  // removed before this test returns.
  KeyValueStore::setProblemHandler([&](const std::string& where, const std::string& reason) {
    reports.push_back(where + ": " + reason);
  });
  {
    KeyValueStore store(target);
    EXPECT_FALSE(store.isPersistent());
    store.setIntegerForKey("k", 3);
    EXPECT_EQ(store.getIntegerForKey("k"), 3);
    EXPECT_FALSE(store.flush());
    // The second failed flush must not add another report; exactly one is expected for the whole
    // life of the store, its destruction included.
    EXPECT_FALSE(store.flush());
    EXPECT_NE(store.getProblem(), "");
  }
  KeyValueStore::setProblemHandler(nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(target), std::string::npos);
  EXPECT_FALSE(fs::exists(target + ".corrupt-1"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, KeyValueStoreNotAFile,
    testing::Values(NotAFileCase{"Fifo",
                                 [](const fs::path& dir) {
                                   std::string p = (dir / "store.sqlite").string();
                                   // EXPECT is used because ASSERT needs a function returning
                                   // void, and this lambda returns the path.
                                   EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
                                   return p;
                                 }},
                    NotAFileCase{"Folder",
                                 [](const fs::path& dir) {
                                   fs::create_directory(dir / "store.sqlite");
                                   return (dir / "store.sqlite").string();
                                 }},
                    NotAFileCase{"ZeroDevice",
                                 [](const fs::path&) { return std::string("/dev/zero"); }},
                    NotAFileCase{"MissingFolder",
                                 [](const fs::path& dir) {
                                   return (dir / "no/such/dir/store.sqlite").string();
                                 }}),
    [](const testing::TestParamInfo<NotAFileCase>& info) { return std::string(info.param.name); });

// A store that saves is never reported.
TEST_F(KeyValueStoreTest, AWorkingStoreReportsNoProblem) {
  int reports = 0;
  KeyValueStore::setProblemHandler([&](const std::string&, const std::string&) { ++reports; });
  {
    auto store = open();
    store->setIntegerForKey("k", 1);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getProblem(), "");
  }
  KeyValueStore::setProblemHandler(nullptr);
  EXPECT_EQ(reports, 0);
}

TEST_F(KeyValueStoreTest, EmptyFileIsAnEmptyStoreNotDamage) {
  writeFile(path, "");
  auto store = open();
  EXPECT_TRUE(store->isPersistent());
  EXPECT_EQ(store->getLastCorruptPath(), "");
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// ---- crashes --------------------------------------------------------------------------------

std::string blobFor(int i) { return std::string(60000, static_cast<char>('a' + i % 26)); }

// A child process keeps changing three related values and flushing them, and reports each
// completed flush; it is killed with SIGKILL at some moment, usually inside a commit. The file
// must then hold one flushed state: the three values agree, no reported flush is lost, and the
// change made after the last flush is not there.
TEST_F(KeyValueStoreTest, ProcessKilledMidWriteLeavesTheLastFlushedState) {
  int lastReported = 0;
  for (int round = 0; round < 6; ++round) {
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(reports[0]);
      // The child opens its own store after the fork, because an SQLite connection must not be
      // carried across one. It leaves through _exit, so it never runs the rest of the test
      // program.
      KeyValueStore store(path);
      // Continues after the last value in the file, so numbers keep rising from round to round and
      // start at 1 in a new file.
      for (int i = store.getIntegerForKey("a", 0) + 1;; ++i) {
        store.setIntegerForKey("a", i);
        // 60000 bytes make each commit long enough that the kill often falls inside one.
        store.setStringForKey("blob", blobFor(i));
        store.setIntegerForKey("b", i);
        if (!store.flush()) ::_exit(3);
        // Reported only after flush has succeeded, so a number read by the parent must be in the
        // file.
        if (::write(reports[1], &i, sizeof i) != sizeof i) ::_exit(4);
        store.setIntegerForKey("unflushed", i);
      }
    }
    ::close(reports[1]);
    // Read a few reports, then kill the writer wherever it is.
    for (int n = 0; n < 3 + round; ++n) {
      // If the writer dies, read returns 0 instead of blocking, as the parent has closed its own
      // write end. At least three reports are needed per round: the first flush of a new round
      // still carries the old "unflushed" value, and only the second brings it up to i - 1.
      ASSERT_EQ(::read(reports[0], &lastReported, sizeof lastReported),
                static_cast<ssize_t>(sizeof lastReported))
          << "the writer stopped";
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(reports[0]);
    // Tells the intended kill from the child's own exits with 3 or 4, which mean a failed flush or
    // report.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed with status " << status;

    auto store = open();
    ASSERT_TRUE(store->isPersistent());
    // An interrupted commit is a normal state that SQLite rolls back; it must not be taken for
    // damage and moved aside.
    EXPECT_EQ(store->getLastCorruptPath(), "");
    int a = store->getIntegerForKey("a", -1);
    // The value may be higher than the last report, since the child can finish more flushes before
    // the signal arrives.
    EXPECT_GE(a, lastReported);
    EXPECT_EQ(store->getIntegerForKey("b", -1), a);
    // All keys must come from the same flush. If a is 5, b is 5, the blob is blobFor(5) and
    // "unflushed" is 4, written by flush 5.
    EXPECT_EQ(store->getStringForKey("blob"), blobFor(a));
    // "unflushed" = i is set after flush i and only written by flush i + 1.
    EXPECT_EQ(store->getIntegerForKey("unflushed", -1), a - 1 > 0 ? a - 1 : -1);
  }
}

// ---- the process-wide store -----------------------------------------------------------------

class KeyValueStoreInstance : public KeyValueStoreTest {
 protected:
  void SetUp() override {
    // Hiding the base SetUp means calling it here, or dir and path would stay empty.
    KeyValueStoreTest::SetUp();
    savedWritable_ = FileSystem::getInstance()->getWritablePath();
  }
  void TearDown() override {
    // Instance path and writable folder outlive the test, so both are reset for the tests that
    // follow in this process.
    KeyValueStore::setInstancePath("");
    FileSystem::getInstance()->setWritablePath(savedWritable_);
  }

 private:
  std::string savedWritable_;
};

TEST_F(KeyValueStoreInstance, OpensInTheWritableDirectoryUnlessPointedElsewhere) {
  FileSystem::getInstance()->setWritablePath((dir / "writable").string());
  KeyValueStore::setInstancePath("");
  EXPECT_EQ(KeyValueStore::getInstance()->getPath(),
            (dir / "writable" / KeyValueStore::DEFAULT_FILE_NAME).string());

  KeyValueStore::setInstancePath(path);
  // Asking again after the path has changed gives a store on the new path, and further calls
  // return that same object.
  KeyValueStore* store = KeyValueStore::getInstance();
  EXPECT_EQ(store->getPath(), path);
  EXPECT_EQ(KeyValueStore::getInstance(), store);
  store->setBoolForKey("QUILLOX_EFFECT_MUTE", true);
  ASSERT_TRUE(store->flush());
  KeyValueStore::destroyInstance();
  // The pointer in store is no longer valid after destroyInstance. This call creates a new
  // instance on the same path, so the flag has to come from the file.
  EXPECT_TRUE(KeyValueStore::getInstance()->getBoolForKey("QUILLOX_EFFECT_MUTE"));
}

}  // namespace
}  // namespace engine

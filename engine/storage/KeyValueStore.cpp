/*
 * Keeps typed settings in memory and saves them to a SQLite file with a single kv table. Opening
 * loads the table into values_; getters and setters then work on that map, and a change also notes
 * its key in pending_. flush writes the pending keys in one transaction, and the destructor
 * flushes before it closes the database. A file found damaged, at opening or while saving, is
 * renamed aside and a fresh one started; if that fails, the store goes on in memory with no
 * database open. The latest failure text is kept in problem_ for a process-wide handler.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Logger.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

void debugLog(const std::string& message) { Logger::warning("storage", message); }

bool isDamage(int rc) {
  // Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
  // and 267 & 0xff is 11, SQLITE_CORRUPT.
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Results that, on a file and folder we may write, mean the file itself is unusable: a header
// that makes SQLite refuse to write ("readonly database") or read ("unsupported file format"),
// or a table of another shape that refuses our rows ("constraint failed").
bool isFormatProblem(int rc) {
  // Codes such as busy, disk full or I/O error are left out on purpose: they speak of the
  // surroundings, not of the file, which must then stay where it is.
  switch (rc & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_READONLY:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_FORMAT:
    case SQLITE_RANGE:
    case SQLITE_SCHEMA:
      return true;
    default:
      return false;
  }
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Permission to replace the file: to write it (when it exists) and to create files beside it.
bool mayWriteHere(const std::string& path) {
  // A file that does not exist yet passes this test, and only the folder decides.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;
  return ::access(folderOf(path).c_str(), W_OK) == 0;
}

// True when the path holds something SQLite must not be pointed at: a folder, a FIFO (which
// would block the start), a device such as /dev/zero.
bool isNonRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool pathExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link also counts as taken and is not
  // overwritten by a rename.
  return ::lstat(path.c_str(), &st) == 0;
}

// Files SQLite keeps beside the database. A stale journal or log left next to a fresh database
// would be replayed into it, so they travel with the damaged file.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The number must fill the whole text: "12" parses, "12x" and "" do not. An integer too large for
// `Number` is refused as well, because from_chars reports it as out of range.
template <typename Number>
bool parseWhole(const std::string& text, Number& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars for doubles rejects a leading '+', as a settings file written by hand might
    // have; strtod accepts everything printf produces.
    if (text.empty()) return false;
    char* stop = nullptr;
    double v = std::strtod(begin, &stop);
    if (stop != end) return false;
    out = static_cast<Number>(v);
    return true;
  } else {
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
  }
}

}  // namespace

// ---- process-wide instance ------------------------------------------------------------------

namespace {
// A static inside a function is built on first use, so the store can be requested during static
// initialisation of other source files.
std::unique_ptr<KeyValueStore>& instanceSlot() {
  static std::unique_ptr<KeyValueStore> instance;
  return instance;
}
std::string& instancePath() {
  static std::string path;
  return path;
}
}  // namespace

// The path is read only while the slot is empty. Pointers handed out earlier become invalid once
// destroyInstance or setInstancePath has run.
KeyValueStore* KeyValueStore::getInstance() {
  auto& slot = instanceSlot();
  if (!slot) {
    std::string path = instancePath();
    if (path.empty()) path = FileSystem::getInstance()->getWritablePath() + DEFAULT_FILE_NAME;
    slot = std::make_unique<KeyValueStore>(path);
  }
  return slot.get();
}

void KeyValueStore::destroyInstance() { instanceSlot().reset(); }

void KeyValueStore::setInstancePath(const std::string& path) {
  // Destroying the old store flushes its pending changes to its own file; the next getInstance
  // opens the new path.
  destroyInstance();
  instancePath() = path;
}

// ---- opening and recovery -------------------------------------------------------------------

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) { openOrRecover(); }

KeyValueStore::~KeyValueStore() {
  // Must come before closeDatabase, which discards the prepared statements that flush writes with.
  flush();
  closeDatabase();
}

// OK leaves db_ open with both statements prepared. DAMAGED asks the caller to move the file aside
// and try again, and FAILED means the file must be left alone. After either failure db_ may still
// be open and `loaded` partly filled, so callers close the database and do not use the values.
KeyValueStore::OpenResult KeyValueStore::openDatabase(std::map<std::string, Entry>& loaded) {
  loaded.clear();
  if (isNonRegularFile(path_)) {
    problem_ = "the store's path is not a regular file";
    debugLog(problem_ + ": " + path_);
    return OpenResult::FAILED;
  }
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, const char* step) {
    problem_ = std::string(step) + " failed: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    debugLog(problem_ + " (" + path_ + ")");
    // A format problem counts as damage only where the file could be replaced. A read-only error
    // caused by mere permissions therefore gives FAILED, and a healthy file is not moved.
    if (isDamage(code) || (isFormatProblem(code) && mayWriteHere(path_)))
      return OpenResult::DAMAGED;
    return OpenResult::FAILED;
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  // SQLite may open a write-protected file read-only and still report success, even though
  // read-write was requested, so this has to be asked separately.
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "open for writing");
  // Waits up to 2000 ms for another connection's lock before a statement gives up as busy.
  sqlite3_busy_timeout(db_, 2000);

  // Everything is checked before anything is written, so that a file moved aside keeps the
  // bytes it had. The first read of the header happens here: a non-database fails with NOTADB.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "quick_check");
  bool healthy = false;
  rc = sqlite3_step(check);
  // A healthy database yields the single row "ok" and a damaged one yields descriptions of its
  // faults, so the first row settles it. The text belongs to the statement and is compared before
  // sqlite3_finalize.
  if (rc == SQLITE_ROW) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    healthy = text && std::string(text) == "ok";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(rc, "quick_check");
  if (!healthy) {
    debugLog("quick_check found damage in " + path_);
    return OpenResult::DAMAGED;
  }

  // An SQLITE_ERROR on our own statements means the file holds some other schema under our
  // table name: not a store this code wrote, so it is treated like damage.
  auto schemaFail = [&](int code, const char* step) {
    // Unlike `fail`, this gives DAMAGED for SQLITE_ERROR without asking about permissions; other
    // codes take the usual way.
    if ((code & 0xff) == SQLITE_ERROR) {
      debugLog(std::string(step) + ": unexpected schema in " + path_ + ": " + sqlite3_errmsg(db_));
      return OpenResult::DAMAGED;
    }
    return fail(code, step);
  };
  sqlite3_stmt* all = nullptr;
  rc =
      sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'",
                         -1, &all, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "read schema");
  rc = sqlite3_step(all);
  sqlite3_finalize(all);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "read schema");
  // No row means a new or empty database: `loaded` stays empty and the table is created further
  // down.
  if (rc == SQLITE_ROW) {
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr);
    if (rc != SQLITE_OK) return schemaFail(rc, "prepare select");
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
      // Reading by pointer and byte count keeps NUL bytes inside a key. SQLite gives a null
      // pointer for a zero-length blob, which becomes "" here because std::string must not be
      // built from null.
      auto* k = static_cast<const char*>(sqlite3_column_blob(all, 0));
      std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
      switch (sqlite3_column_type(all, 1)) {
        case SQLITE_INTEGER:
          loaded[key] = static_cast<std::int64_t>(sqlite3_column_int64(all, 1));
          break;
        case SQLITE_FLOAT:
          loaded[key] = sqlite3_column_double(all, 1);
          break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          auto* v = static_cast<const char*>(sqlite3_column_blob(all, 1));
          loaded[key] =
              std::string(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 1)));
          break;
        }
        default:  // NULL: SQLite stores NaN this way; the key reads as absent.
          break;
      }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return schemaFail(rc, "read values");
  }

  // Has to precede the journal mode below, since switching to WAL already changes the file's
  // header.
  OpenResult shape = checkShapeAndWriting();
  if (shape != OpenResult::OK) return shape;

  rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "journal mode");
  // In WAL mode only FULL syncs the log at every commit; NORMAL may lose the last commits.
  rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "synchronous");
  // `value` has no declared type, so SQLite keeps the integer, real or text exactly as it was
  // bound. The switch on the column type above relies on that to restore the right kind of entry.
  rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return schemaFail(rc, "create table");
  // Both statements stay prepared until closeDatabase, and writePending reuses them for each key.
  // Parameter 1 is the key in both.
  rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1,
                          &upsert_, nullptr);
  if (rc != SQLITE_OK) return schemaFail(rc, "prepare upsert");
  rc = sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &remove_, nullptr);
  if (rc != SQLITE_OK) return schemaFail(rc, "prepare delete");
  return OpenResult::OK;
}

// Accepts a file with no kv table or with exactly the expected one, and then proves that it can be
// written.
KeyValueStore::OpenResult KeyValueStore::checkShapeAndWriting() {
  auto damaged = [&](const std::string& why) {
    problem_ = why;
    debugLog(why + " in " + path_);
    return OpenResult::DAMAGED;
  };
  // Exactly our two columns, or nothing: an extra NOT NULL column refuses every row we write.
  sqlite3_stmt* info = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(kv)", -1, &info, nullptr);
  if (rc != SQLITE_OK) return damaged("cannot read the table's columns");
  std::vector<std::pair<std::string, int>> columns;
  while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
    // In table_info, column 1 is the name and column 5 the position in the primary key, 0 for
    // none. Our table therefore reads as ("key", 1), ("value", 0), and a missing table gives no
    // rows at all.
    auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
    columns.emplace_back(name ? name : "", sqlite3_column_int(info, 5));
  }
  sqlite3_finalize(info);
  if (rc != SQLITE_DONE) return damaged("cannot read the table's columns");
  const bool ours = columns.size() == 2 && columns[0] == std::pair<std::string, int>{"key", 1} &&
                    columns[1] == std::pair<std::string, int>{"value", 0};
  if (!columns.empty() && !ours) return damaged("a kv table of another shape");

  sqlite3_stmt* triggers = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'", -1,
                          &triggers, nullptr);
  int triggerCount = 0;
  // Triggers are counted in the whole database, not only on kv: one could change or refuse rows
  // that this store writes.
  if (rc == SQLITE_OK && sqlite3_step(triggers) == SQLITE_ROW)
    triggerCount = sqlite3_column_int(triggers, 0);
  sqlite3_finalize(triggers);
  if (rc != SQLITE_OK) return damaged("cannot read the schema");
  if (triggerCount > 0) return damaged("triggers that this store never makes");

  // A write that is rolled back: a header that forbids writing, or any other refusal, shows
  // here, before anything has changed the file.
  const char* probe =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value);"
      "INSERT OR REPLACE INTO kv (key, value) VALUES (char(1) || 'probe', 0);";
  rc = sqlite3_exec(db_, probe, nullptr, nullptr, nullptr);
  // Copied now, because the ROLLBACK below replaces the connection's error message.
  const std::string probeError = sqlite3_errmsg(db_);
  // Autocommit is off only inside a transaction. If BEGIN itself failed, or SQLite has already
  // rolled back, there is nothing to undo.
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return OpenResult::OK;
  problem_ = "a trial write failed: " + probeError;
  debugLog(problem_ + " (" + path_ + ")");
  if (isDamage(rc) || (isFormatProblem(rc) && mayWriteHere(path_))) return OpenResult::DAMAGED;
  return OpenResult::FAILED;
}

// Works on a half-opened store too, since sqlite3_finalize ignores null. Resetting the pointers
// allows a second call and makes flush return at once.
void KeyValueStore::closeDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Takes the first free number, so with ".corrupt-1" present the file becomes ".corrupt-2". The
// database must be closed before this is called.
bool KeyValueStore::moveDamagedFileAside() {
  std::string target;
  for (int n = 1; n < 100000; ++n) {
    std::string candidate = path_ + ".corrupt-" + std::to_string(n);
    if (!pathExists(candidate)) {
      target = candidate;
      break;
    }
  }
  if (target.empty()) return false;
  // A failed rename matters only if the file is still there; if it has vanished, its companions
  // must still be cleared away.
  if (std::rename(path_.c_str(), target.c_str()) != 0 && pathExists(path_)) {
    debugLog("cannot move the damaged store aside: " + path_);
    return false;
  }
  for (const char* suffix : kCompanionSuffixes) {
    std::string companion = path_ + suffix;
    if (!pathExists(companion)) continue;
    // The suffix goes after the new name, as in "x.corrupt-1-wal", where SQLite looks for it when
    // the moved file is opened. A companion that cannot be renamed is deleted, and if that fails
    // too, no fresh database may be started beside it.
    if (std::rename(companion.c_str(), (target + suffix).c_str()) != 0 &&
        std::remove(companion.c_str()) != 0) {
      debugLog("cannot move " + companion + " away; the store stays in memory");
      return false;
    }
  }
  lastCorruptPath_ = target;
  debugLog("damaged store moved to " + target + "; starting a fresh one");
  return true;
}

void KeyValueStore::openOrRecover() {
  std::map<std::string, Entry> loaded;
  OpenResult result = openDatabase(loaded);
  if (result == OpenResult::DAMAGED) {
    closeDatabase();
    // There is one retry only: a second DAMAGED ends in memory-only mode below.
    result = moveDamagedFileAside() ? openDatabase(loaded) : OpenResult::FAILED;
  }
  if (result != OpenResult::OK) {
    closeDatabase();
    debugLog("running in memory only; nothing will be saved to " + path_);
    reportProblem();
    return;
  }
  problem_.clear();
  // Changes made before this (re)open are newer than the file.
  for (auto& [key, value] : loaded)
    if (!pending_.count(key)) values_.emplace(key, std::move(value));
}

// ---- reading and writing --------------------------------------------------------------------

const KeyValueStore::Entry* KeyValueStore::find(const std::string& key) const {
  // The pointer leads into values_ and is good until that key is erased.
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// Touches memory only. A key changed many times between flushes is in pending_ once, and its last
// value is what gets written.
void KeyValueStore::put(const std::string& key, Entry value) {
  values_[key] = std::move(value);
  pending_.insert(key);
}

// A number is true when it is not zero. Text may be "true", "false" or a whole integer, so "2" is
// true and "yes" gives the default.
bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
  const Entry* e = find(key);
  if (!e) return defaultValue;
  if (auto* i = std::get_if<std::int64_t>(e)) return *i != 0;
  if (auto* d = std::get_if<double>(e)) return *d != 0.0;
  const auto& s = std::get<std::string>(*e);
  if (s == "true") return true;
  if (s == "false") return false;
  std::int64_t n;
  return parseWhole(s, n) ? n != 0 : defaultValue;
}

// Fractions are cut toward zero, 3.9 to 3 and -3.9 to -3, but only for stored doubles: the text
// "3.5" is not a whole integer and gives the default.
int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
  const Entry* e = find(key);
  if (!e) return defaultValue;
  std::int64_t n = 0;
  if (auto* i = std::get_if<std::int64_t>(e)) {
    n = *i;
  } else if (auto* d = std::get_if<double>(e)) {
    // The limit lies just below the largest 64-bit integer, about 9.22e18, so the cast that
    // follows is defined. NaN and infinities are turned away first.
    if (!std::isfinite(*d) || std::fabs(*d) > 9.0e18) return defaultValue;
    n = static_cast<std::int64_t>(*d);
  } else if (!parseWhole(std::get<std::string>(*e), n)) {
    return defaultValue;
  }
  // A stored 3000000000 does not fit a 32-bit int and gives the default instead of a wrapped
  // value.
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(n);
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
  const Entry* e = find(key);
  if (!e) return defaultValue;
  if (auto* i = std::get_if<std::int64_t>(e)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(e)) return *d;
  double v;
  return parseWhole(std::get<std::string>(*e), v) ? v : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
  return hasKey(key) ? static_cast<float>(getDoubleForKey(key, defaultValue)) : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
  const Entry* e = find(key);
  if (!e) return defaultValue;
  if (auto* i = std::get_if<std::int64_t>(e)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(e)) {
    char buffer[32];
    // Seventeen significant digits identify a double exactly, so the text parses back to the same
    // value: 0.1 gives "0.10000000000000001". The longest result has 24 characters and fits the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", *d);
    return buffer;
  }
  return std::get<std::string>(*e);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
  // Stored as an integer, so getIntegerForKey reads the same key as 1 or 0.
  put(key, std::int64_t{value ? 1 : 0});
}
void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
  put(key, std::int64_t{value});
}
// Widening to double is exact, so a float reads back bit for bit.
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
  put(key, static_cast<double>(value));
}
void KeyValueStore::setDoubleForKey(const std::string& key, double value) { put(key, value); }
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
  put(key, value);
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
  // A key that is in pending_ but not in values_ is how writePending recognises a deletion.
  values_.erase(key);
  pending_.insert(key);
}

bool KeyValueStore::hasKey(const std::string& key) const { return find(key) != nullptr; }

// Writes all pending keys or none, and returns an SQLite code. pending_ is cleared only after the
// commit, so a failed attempt leaves the keys for the next flush. The database must be open.
int KeyValueStore::writePending() {
  if (pending_.empty()) return SQLITE_OK;
  // IMMEDIATE takes the write lock at once, so a conflict with another connection shows here and
  // not halfway through the keys.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  for (const auto& key : pending_) {
    auto it = values_.find(key);
    sqlite3_stmt* st = it == values_.end() ? remove_ : upsert_;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it != values_.end()) {
      const Entry& v = it->second;
      if (auto* i = std::get_if<std::int64_t>(&v))
        sqlite3_bind_int64(st, 2, *i);
      else if (auto* d = std::get_if<double>(&v))
        sqlite3_bind_double(st, 2, *d);
      else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    rc = sqlite3_step(st);
    // A stepped statement refuses new bindings until it is reset, and the same one may serve the
    // next key. `rc` keeps the result of the step.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return rc;
    }
  }
  rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  // A commit refused as busy leaves the transaction open, and the next BEGIN would then fail; the
  // rollback closes it.
  if (rc != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  pending_.clear();
  return SQLITE_OK;
}

bool KeyValueStore::flush() {
  // A store running in memory only ends here: its changes stay readable but are not saved.
  if (!db_) return false;
  int rc = writePending();
  if (rc == SQLITE_OK) return true;
  problem_ = std::string("saving failed: ") + sqlite3_errstr(rc);
  debugLog(problem_);
  // Trouble such as a full disk leaves the file and pending_ as they are, so a later flush can try
  // again.
  if (!isDamage(rc)) {
    reportProblem();
    return false;
  }
  // The file went bad under us. Memory holds every value, so a fresh file loses nothing.
  closeDatabase();
  // The fresh file starts empty, so unchanged values must be written again along with the changed
  // ones.
  for (const auto& [key, value] : values_) pending_.insert(key);
  // Memory is the authority at this point, so whatever the reopened file yields is not used.
  std::map<std::string, Entry> ignored;
  if (!moveDamagedFileAside() || openDatabase(ignored) != OpenResult::OK) {
    closeDatabase();
    reportProblem();
    return false;
  }
  // A second failure is only reported, with no further recovery. The database stays open and the
  // keys stay pending.
  rc = writePending();
  if (rc == SQLITE_OK) return true;
  problem_ = std::string("saving failed: ") + sqlite3_errstr(rc);
  reportProblem();
  return false;
}

namespace {
KeyValueStore::ProblemHandler& problemHandler() {
  static KeyValueStore::ProblemHandler handler;
  return handler;
}
}  // namespace

// One handler serves the stores of the whole process. It must be installed before a store is
// opened to hear of trouble while opening.
void KeyValueStore::setProblemHandler(ProblemHandler handler) {
  problemHandler() = std::move(handler);
}

void KeyValueStore::reportProblem() {
  if (problemReported_) return;
  // Set before the call, so a handler that calls flush does not get called again from within. It
  // is also set when no handler is installed, and the first problem of a store then uses up its
  // only report.
  problemReported_ = true;
  if (problemHandler()) problemHandler()(path_, problem_);
}

}  // namespace engine

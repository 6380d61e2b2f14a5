#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The per-user settings: typed values under string keys, kept in one SQLite file.
//
// Every value lives in memory as well; sets change memory at once and are visible to the next
// get, and `flush` writes every change since the last flush in one transaction, synced to disk
// (WAL journal, synchronous=FULL). So a crash at any moment leaves exactly the last flushed
// state on disk, and a failed flush loses nothing in memory: the changes stay pending and the
// next flush tries again.
//
// A file that is not a healthy store (garbage, damaged pages, a foreign table, a kv table of
// another shape or with triggers, a header that makes SQLite refuse to read or write it) is
// renamed untouched to "<file>.corrupt-<n>" and a fresh store is started in its place. Whether
// a file can be written is tried with a rolled-back write before anything is changed. A file
// that cannot be opened at all (no permission, no directory, a folder, a FIFO or a device in
// its place) is left alone; the store then runs in memory only and `flush` reports false.
// Either way, the first time a store cannot keep what it is given, the problem handler hears of
// it (once per store), so the player can be told that progress is not being saved.
//
// Main thread only. Keys and values are data: they only ever reach SQLite as bound parameters.
class KeyValueStore {
 public:
  static constexpr const char* DEFAULT_FILE_NAME = "UserDefault.sqlite";

  // The process-wide store: DEFAULT_FILE_NAME in the FileSystem's writable directory, unless
  // setInstancePath chose another file. Opened on first use.
  static KeyValueStore* getInstance();
  // Closes the process-wide store (pending changes are flushed first).
  static void destroyInstance();
  // Closes the current process-wide store and makes the next getInstance open this file;
  // empty goes back to the default location. Tests point it into a scratch directory.
  static void setInstancePath(const std::string& path);

  // Told (path, reason) when a store first finds it cannot save: it runs in memory only, or a
  // flush failed. Main thread; set once at start by the application.
  using ProblemHandler = std::function<void(const std::string& path, const std::string& reason)>;
  static void setProblemHandler(ProblemHandler handler);

  explicit KeyValueStore(const std::string& path);
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  // Flushes pending changes and closes the file.
  ~KeyValueStore();

  // Getters return the default when the key is absent or its value cannot be read as the type
  // asked for (text is parsed whole: "12" reads as 12, "12ab" does not).
  bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
  float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);
  void deleteValueForKey(const std::string& key);
  bool hasKey(const std::string& key) const;

  // Commits every change since the last flush durably. True when the file now holds the
  // in-memory state.
  bool flush();

  const std::string& getPath() const { return path_; }
  // False when the file could not be opened and values live in memory only.
  bool isPersistent() const { return db_ != nullptr; }
  // Where the last damaged file was moved; empty when none was.
  const std::string& getLastCorruptPath() const { return lastCorruptPath_; }
  // Why the file is not in use, or why the last flush failed; empty when all is well.
  const std::string& getProblem() const { return problem_; }

 private:
  using Entry = std::variant<std::int64_t, double, std::string>;

  enum class OpenResult { OK, DAMAGED, FAILED };
  // Opens and checks the file and reads every stored value into `loaded`.
  OpenResult openDatabase(std::map<std::string, Entry>& loaded);
  // The table's shape, the absence of triggers, and a rolled-back trial write.
  OpenResult checkShapeAndWriting();
  void reportProblem();
  void closeDatabase();
  // Opens the file, moving it aside and starting fresh when it is damaged.
  void openOrRecover();
  bool moveDamagedFileAside();
  // Writes the pending changes in one transaction; an SQLite result code.
  int writePending();
  const Entry* find(const std::string& key) const;
  void put(const std::string& key, Entry value);

  std::string path_;
  std::string lastCorruptPath_;
  std::string problem_;
  bool problemReported_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, Entry> values_;
  // Keys changed or deleted since the last successful flush.
  std::set<std::string> pending_;
};

}  // namespace engine

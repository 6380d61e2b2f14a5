#pragma once

class Database;

// Owner of the puzzle database. init() runs during the splash, before the progress is loaded.
// Destroying the manager leaves the database alive until Database::destroyInstance.
class ContentManager {
 public:
  static ContentManager* getInstance();
  static void destroyInstance();

  // Creates the content resource helper and the database, and reads the content files.
  void init();
  // Null until init.
  static Database* getDatabase();

 private:
  ContentManager() = default;

  Database* database_ = nullptr;
};

/*
 * Brings up the content helper and the database on init and hands out the latter.
 */
#include "data/ContentManager.h"

#include "data/ContentResourceHelper.h"
#include "data/Database.h"

namespace {
ContentManager* gInstance = nullptr;
}

ContentManager* ContentManager::getInstance() {
  if (!gInstance) gInstance = new ContentManager();
  return gInstance;
}

void ContentManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void ContentManager::init() {
  ContentResourceHelper::getInstance();
  database_ = Database::getInstance();
  database_->init();
}

// After destroyInstance this makes a fresh manager, so it gives null until init runs again.
Database* ContentManager::getDatabase() { return getInstance()->database_; }

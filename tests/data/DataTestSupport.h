#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/ContentManager.h"
#include "data/ContentResourceHelper.h"
#include "data/DataEncryptionKey.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/PatchManager.h"
#include "data/QXSecurity.h"
#include "data/User.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "host/desktop/SecurityHost.h"
#include "quillox/plugins/PluginBridge.h"
#include "tests/support/TestEnvironment.h"

namespace tessaroam::test {

// One player's device in a scratch directory: a packaged-resource folder searched first, a
// writable directory with the per-user store, and the real desktop cipher behind the bridge.
// Fixture files are written by the test and encrypted with the real cipher and data key.
//
// restart() does what ending and starting the application does to this layer: every data
// singleton goes, and the store is closed and opened again from its file.
class DataFixture : public testing::Test {
 protected:
  void SetUp() override {
    auto* fs = engine::FileSystem::getInstance();
    savedSearchPaths_ = fs->getSearchPaths();
    root_ = TestEnvironment::makeTempDir("data");
    resources_ = root_ / "resources";
    writable_ = root_ / "writable";
    std::filesystem::create_directories(resources_);
    std::filesystem::create_directories(writable_);
    fs->setSearchPaths({resources_.string() + "/"});
    fs->setWritablePath(writable_.string());
    storePath_ = (writable_ / engine::KeyValueStore::DEFAULT_FILE_NAME).string();
    engine::KeyValueStore::setInstancePath(storePath_);
    installCipher();
  }

  void TearDown() override {
    destroySingletons();
    engine::KeyValueStore::destroyInstance();
    quillox::PluginBridge::getInstance().reset();
    auto* fs = engine::FileSystem::getInstance();
    fs->setSearchPaths(savedSearchPaths_);
  }

  static void installCipher() {
    quillox::PluginBridge::getInstance().registerHost(
        quillox::plugin_class::SECURITY, std::make_shared<host::desktop::SecurityHost>());
  }

  static void destroySingletons() {
    User::destroyInstance();
    ContentManager::destroyInstance();
    Database::destroyInstance();
    ContentResourceHelper::destroyInstance();
    GameConfiguration::destroyInstance();
    PatchManager::destroyInstance();
  }

  void restart() {
    destroySingletons();
    engine::KeyValueStore::destroyInstance();
    engine::KeyValueStore::setInstancePath(storePath_);
  }

  static std::string encrypt(const std::string& plain) {
    std::string text = QXSecurity::encryptAES256(plain, DATA_ENCRYPTION_KEY);
    EXPECT_FALSE(text.empty()) << "the cipher is not reachable";
    return text;
  }
  static std::string decrypt(const std::string& text) {
    return QXSecurity::decryptAES256(text, DATA_ENCRYPTION_KEY);
  }

  // A packaged file, written as given.
  void writeResource(const std::string& name, const std::string& bytes) {
    auto path = resources_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void writeEncryptedResource(const std::string& name, const std::string& plain) {
    writeResource(name, encrypt(plain));
  }
  static std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The packaged puzzle database from plain JSON, and the splash's loading of it.
  void writePuzzles(const std::string& json) {
    writeEncryptedResource("content/data/puzzle.json", json);
  }
  void loadDatabase() { ContentManager::getInstance()->init(); }

  // What another process reading the store file would see: only flushed values.
  std::string flushedString(const std::string& key) {
    engine::KeyValueStore other(storePath_);
    return other.getStringForKey(key, "<absent>");
  }
  bool flushedBool(const std::string& key, bool defaultValue) {
    engine::KeyValueStore other(storePath_);
    return other.getBoolForKey(key, defaultValue);
  }

  engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

  std::filesystem::path root_, resources_, writable_;
  std::string storePath_;

 private:
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace tessaroam::test

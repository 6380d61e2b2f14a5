#include "data/PatchManager.h"

#include "app/GameConstants.h"
#include "data/DataEncryptionKey.h"
#include "data/GameConfiguration.h"
#include "data/QXSecurity.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/utils/Log.h"
#include "quillox/utils/QXStringUtils.h"

namespace {
PatchManager* gInstance = nullptr;
}

PatchManager* PatchManager::getInstance() {
  if (!gInstance) gInstance = new PatchManager();
  return gInstance;
}

void PatchManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void PatchManager::init() { copyConfigFile(); }

std::string PatchManager::getExternalConfigFilePath() {
  return engine::FileSystem::getInstance()->getWritablePath() + GAME_CONFIG_FILE;
}

void PatchManager::copyConfigFile() {
  const std::string external = getExternalConfigFilePath();
  // std::string compares as unsigned bytes, a shorter prefix first: the version rule exactly.
  if (engine::FileSystem::getInstance()->isFileExist(external) &&
      !(getExternalConfigFileVersion() < DEFAULT_CONFIG_VERSION))
    return;
  const std::string packaged = QXStringUtils::readTextFile(GAME_CONFIG_PATH);
  if (packaged.empty()) {
    // Installing an empty copy under the current version would keep it forever; leave
    // everything as it is so that a start with the file present installs it.
    quillox::Log::w("PatchManager: %s is missing from the packaged resources",
                    GAME_CONFIG_PATH.c_str());
    return;
  }
  // The version says the copy is in place: record it only once the copy really is, or a failed
  // write would never be retried.
  if (!engine::FileSystem::getInstance()->writeStringToFile(packaged, external)) {
    quillox::Log::w("PatchManager: cannot install %s", external.c_str());
    return;
  }
  setExternalConfigFileVersion(DEFAULT_CONFIG_VERSION);
}

void PatchManager::patch() {
  const std::string text = QXStringUtils::readTextFile(GAME_CONFIG_PATH);
  GameConfiguration::getInstance()->parse(QXSecurity::decryptAES256(text, DATA_ENCRYPTION_KEY));
}

std::string PatchManager::getExternalConfigFileVersion() const {
  return engine::KeyValueStore::getInstance()->getStringForKey(KEY_EXTERNAL_CONFIG_VERSION, "");
}

void PatchManager::setExternalConfigFileVersion(const std::string& version) {
  auto* store = engine::KeyValueStore::getInstance();
  store->setStringForKey(KEY_EXTERNAL_CONFIG_VERSION, version);
  store->flush();
}

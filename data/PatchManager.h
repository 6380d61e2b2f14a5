#pragma once

#include <string>

// Keeps the game configuration file. At start it installs a copy of the packaged (encrypted)
// file in the writable directory as "game_config.json" and records the copy's version; the
// splash then asks it to load the configuration into GameConfiguration. This build always
// loads the packaged file: nothing is fetched, and the installed copy is not read.
//
// The copy is replaced when its recorded version sorts before the packaged one as a byte string
// (so "0.9" and "" are older than "1.0.0", while "1.0.1" and "10.0.0" are not). Main thread.
class PatchManager {
 public:
  static constexpr const char* KEY_EXTERNAL_CONFIG_VERSION = "EXTERNAL_GAME_CONFIG_FILE_VERSION";

  static PatchManager* getInstance();
  static void destroyInstance();

  // Installs the external copy when it is missing or older. Once, at start.
  void init();
  // Loads the packaged configuration into GameConfiguration.
  void patch();

  // Empty when no copy was ever installed.
  std::string getExternalConfigFileVersion() const;
  // Stores the version and flushes the store.
  void setExternalConfigFileVersion(const std::string& version);

  // Where the installed copy lives.
  static std::string getExternalConfigFilePath();

 private:
  PatchManager() = default;
  void copyConfigFile();
};

// The puzzle database and the map decoration, read from packaged files the way the splash
// reads them: the puzzle file encrypted with the data key, the decoration as plain JSON.
#include "data/DataEncryptionKey.h"
#include "data/Database.h"
#include "data/QXSecurity.h"
#include "engine/storage/FileSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string root = [] {
    fuzz::installCipher();
    const std::string dir = fuzz::scratchDir() + "resources/";
    engine::FileSystem::getInstance()->createDirectory(dir + "content/data");
    engine::FileSystem::getInstance()->setSearchPaths({dir});
    return dir;
  }();
  const std::string input = fuzz::text(data, size);
  fuzz::writeFile(root + "content/data/puzzle.json",
                  QXSecurity::encryptAES256(input, DATA_ENCRYPTION_KEY));
  fuzz::writeFile(root + "content/data/world_map_deco.json", input);
  auto* database = Database::getInstance();
  database->init();
  for (const PuzzleData& puzzle : Database::getPuzzles()) {
    (void)puzzle.getTileCount();
    (void)Database::getPuzzle(puzzle.puzzleId);
  }
  (void)Database::getWorldMapCloudPositions();
  (void)Database::getWorldMapWavePositions();
  return 0;
}

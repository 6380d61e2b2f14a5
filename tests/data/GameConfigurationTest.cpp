/*
 * Checks the parsing of the game configuration and the handling of its packaged file by
 * PatchManager. On a start, init copies the packaged bytes to the writable folder and records a
 * version, unless a copy is there whose version does not sort before the packaged one. patch goes
 * another way: it decrypts the packaged file and parses it into the GameConfiguration singleton,
 * leaving the copy aside. The fixture's start method imitates a new run of the game, so what
 * decides the outcome is the files and the stored version.
 */
#include <gtest/gtest.h>

#include "app/GameConstants.h"
#include "data/GameConfiguration.h"
#include "data/PatchManager.h"
#include "tests/data/DataTestSupport.h"

namespace tessaroam::test {
namespace {

// Serves as plain text for the parse test and, once encrypted, as the packaged file of the patch
// tests. Its "extra" member shows that unknown names are ignored.
const std::string FULL_CONFIG =
    R"({"android":{"store":"https://store.example/app","more_games":"https://example.com/more"},)"
    R"("world_map_width":4096,"world_map_height":3072,"puzzle_map_content_width":640,)"
    R"("puzzle_map_content_height":960,"puzzle_map_rows":4,"puzzle_map_columns":6,"extra":1})";

TEST(GameConfigurationParse, ReadsEveryFieldAndReplacesAllOfThemOnTheNextParse) {
  // One instance takes three parses in a row, so a value left over from an earlier text would
  // show. It is destroyed at the end to keep these values out of later tests.
  auto* config = GameConfiguration::getInstance();
  config->parse(FULL_CONFIG);
  EXPECT_EQ(config->getStoreUrl(), "https://store.example/app");
  EXPECT_EQ(config->getMoreGamesUrl(), "https://example.com/more");
  EXPECT_EQ(config->getWorldMapSize(), (engine::Size{4096.f, 3072.f}));
  EXPECT_EQ(config->getPuzzleMapContentSize(), (engine::Size{640.f, 960.f}));
  EXPECT_EQ(config->getPuzzleMapRows(), 4);
  EXPECT_EQ(config->getPuzzleMapColumns(), 6);

  // Absent numbers read as 0 even though the earlier parse had them.
  config->parse(R"({"android":{"store":"s","more_games":"m"},"world_map_width":100})");
  EXPECT_EQ(config->getStoreUrl(), "s");
  EXPECT_EQ(config->getWorldMapSize(), (engine::Size{100.f, 0.f}));
  EXPECT_EQ(config->getPuzzleMapContentSize(), (engine::Size{0.f, 0.f}));
  EXPECT_EQ(config->getPuzzleMapRows(), 0);

  // Text that did not decrypt reaches parse as "": nothing of the old values survives.
  config->parse("");
  EXPECT_EQ(config->getStoreUrl(), "");
  EXPECT_EQ(config->getMoreGamesUrl(), "");
  EXPECT_EQ(config->getWorldMapSize(), (engine::Size{0.f, 0.f}));
  GameConfiguration::destroyInstance();
}

class PatchManagerTest : public DataFixture {
 protected:
  // The cipher text is kept because encrypting the same text again gives different bytes.
  // Comparing the installed copy with packaged_ therefore proves a byte-for-byte copy, not merely
  // equal contents.
  void SetUp() override {
    DataFixture::SetUp();
    packaged_ = encrypt(FULL_CONFIG);
    writeResource(GAME_CONFIG_PATH, packaged_);
  }
  std::filesystem::path external() const { return writable_ / GAME_CONFIG_FILE; }
  // The instance is fetched after restart(), so init runs on the manager of the new run and not on
  // one held from before.
  void start() {
    restart();
    PatchManager::getInstance()->init();
  }

  std::string packaged_;
};

TEST_F(PatchManagerTest, FirstStartInstallsThePackagedBytesAndRecordsTheVersion) {
  // Asking for the version before a first start is allowed and gives an empty string.
  EXPECT_EQ(PatchManager::getInstance()->getExternalConfigFileVersion(), "");
  start();
  EXPECT_EQ(PatchManager::getExternalConfigFilePath(), external().string());
  EXPECT_EQ(readFile(external()), packaged_);
  EXPECT_EQ(flushedString(PatchManager::KEY_EXTERNAL_CONFIG_VERSION), DEFAULT_CONFIG_VERSION);
}

// When the copy cannot be written, no version is recorded, so the next start tries again.
TEST_F(PatchManagerTest, AFailedCopyRecordsNoVersionAndTheNextStartInstallsIt) {
  std::filesystem::create_directory(external());  // a folder where the copy should go
  start();
  // "<absent>" is the fixture's answer for a key without a stored value, which differs from a key
  // stored as empty text.
  EXPECT_EQ(flushedString(PatchManager::KEY_EXTERNAL_CONFIG_VERSION), "<absent>");
  // The folder is empty, so remove can take it away and free the path for the copy.
  std::filesystem::remove(external());
  start();
  EXPECT_EQ(readFile(external()), packaged_);
  EXPECT_EQ(flushedString(PatchManager::KEY_EXTERNAL_CONFIG_VERSION), DEFAULT_CONFIG_VERSION);
}

TEST_F(PatchManagerTest, LaterStartsKeepTheCopyUntilItIsDeleted) {
  start();
  // Mark the copy so that a rewrite would show.
  std::ofstream(external(), std::ios::binary) << "installed earlier";
  start();
  EXPECT_EQ(readFile(external()), "installed earlier");

  // The recorded version is still current here. The copy comes back because init looks for the
  // file too, not just at the version.
  std::filesystem::remove(external());
  start();
  EXPECT_EQ(readFile(external()), packaged_);
}

// The stored version is what the player's device recorded earlier; replaced tells whether the next
// start overwrites the copy.
struct VersionCase {
  const char* stored;
  bool replaced;
};

class PatchManagerVersionRule : public PatchManagerTest,
                                public testing::WithParamInterface<VersionCase> {};

TEST_P(PatchManagerVersionRule, ReplacesTheCopyOnlyWhenItsVersionSortsBeforeThePackagedOne) {
  // No start has run yet, so the test makes the writable folder itself before placing a copy in
  // it.
  std::filesystem::create_directories(writable_);
  std::ofstream(external(), std::ios::binary) << "old copy";
  // start() restarts first, so the version set here has to survive that restart for init to
  // compare it.
  PatchManager::getInstance()->setExternalConfigFileVersion(GetParam().stored);
  start();
  EXPECT_EQ(readFile(external()), GetParam().replaced ? packaged_ : "old copy");
  // A kept copy also keeps its version: after a start "10.0.0" is still recorded, so the record
  // goes on describing the file that is really there.
  EXPECT_EQ(PatchManager::getInstance()->getExternalConfigFileVersion(),
            GetParam().replaced ? DEFAULT_CONFIG_VERSION : GetParam().stored);
}

// Byte order, not numeric order: "10.0.0" sorts after "1.0.0" and keeps the copy, "1.0" is a
// prefix and sorts before it.
INSTANTIATE_TEST_SUITE_P(Versions, PatchManagerVersionRule,
                         testing::Values(VersionCase{"1.0.0", false}, VersionCase{"1.0.1", false},
                                         VersionCase{"10.0.0", false}, VersionCase{"2", false},
                                         VersionCase{"0.9", true}, VersionCase{"1.0", true},
                                         VersionCase{"", true}));

TEST_F(PatchManagerTest, AMissingPackagedFileInstallsNothingSoALaterStartStillCan) {
  // Without a source there is nothing to copy, and no version may be recorded either: the record
  // would claim a copy that does not exist.
  std::filesystem::remove(resources_ / GAME_CONFIG_PATH);
  start();
  EXPECT_FALSE(std::filesystem::exists(external()));
  EXPECT_EQ(flushedString(PatchManager::KEY_EXTERNAL_CONFIG_VERSION), "<absent>");

  writeResource(GAME_CONFIG_PATH, packaged_);
  start();
  EXPECT_EQ(readFile(external()), packaged_);
}

TEST_F(PatchManagerTest, PatchLoadsThePackagedFileNotTheInstalledCopy) {
  start();
  // The copy is made a valid, encrypted configuration with another store address. If patch read
  // it, the address would come back as "copy" instead of the packaged one.
  std::ofstream(external(), std::ios::binary)
      << encrypt(R"({"android":{"store":"copy","more_games":"copy"}})");
  PatchManager::getInstance()->patch();
  EXPECT_EQ(GameConfiguration::getInstance()->getStoreUrl(), "https://store.example/app");
  EXPECT_EQ(GameConfiguration::getInstance()->getPuzzleMapContentSize(),
            (engine::Size{640.f, 960.f}));
}

TEST_F(PatchManagerTest, APackagedFileThatDoesNotDecryptLeavesAnEmptyConfiguration) {
  // The file exists and is readable JSON, yet it is not accepted as it stands: decryption gives
  // empty text, and parsing that clears the fields.
  writeResource(GAME_CONFIG_PATH, FULL_CONFIG);  // plain text where a cipher text belongs
  PatchManager::getInstance()->patch();
  EXPECT_EQ(GameConfiguration::getInstance()->getStoreUrl(), "");
  EXPECT_EQ(GameConfiguration::getInstance()->getWorldMapSize(), (engine::Size{0.f, 0.f}));
}

}  // namespace
}  // namespace tessaroam::test

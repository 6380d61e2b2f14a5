/*
 * Loads the puzzle list and the map's decoration places into one shared instance and answers
 * lookups from it. init reads the two files independently, so a failure in one leaves the other's
 * data intact. Bad entries are skipped one by one instead of failing the whole file. The static
 * getters create the instance when needed, so before init they return empty results.
 */
#include "data/Database.h"

#include "app/GameConstants.h"
#include "data/DataEncryptionKey.h"
#include "data/QXSecurity.h"
#include "quillox/utils/Log.h"
#include "quillox/utils/QXJSON.h"
#include "quillox/utils/QXStringUtils.h"

namespace {

Database* gInstance = nullptr;

// Takes the first two elements as x and y and ignores further ones: [10, 20, 5] gives (10, 20),
// while [10] or [10, "a"] is refused and leaves out untouched.
bool readPoint(const rapidjson::Value& pair, engine::Vec2& out) {
  if (!pair.IsArray() || pair.Size() < 2 || !pair[0].IsNumber() || !pair[1].IsNumber())
    return false;
  out = {static_cast<float>(pair[0].GetDouble()), static_cast<float>(pair[1].GetDouble())};
  return true;
}

}  // namespace

Database* Database::getInstance() {
  if (!gInstance) gInstance = new Database();
  return gInstance;
}

void Database::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void Database::init() {
  parsePuzzleJson();
  parseWorldMapDecoJson();
}

void Database::parsePuzzleJson() {
  // Emptied before reading, so a repeated init whose file fails leaves no puzzles instead of the
  // earlier ones.
  puzzles_.clear();
  const std::string text = QXStringUtils::readTextFile(DIR_CONTENT_DATA + "puzzle.json");
  const std::string plain = QXSecurity::decryptAES256(text, DATA_ENCRYPTION_KEY);
  rapidjson::Document document = QXJSON::parse(plain);
  if (!document.IsArray()) {
    quillox::Log::w(
        "Database: content/data/puzzle.json is missing, does not decrypt with the "
        "data key, or is not a JSON array; no puzzles");
    return;
  }
  puzzles_.reserve(document.Size());
  for (const auto& element : document.GetArray()) {
    PuzzleData data;
    data.parse(element, document.GetAllocator());
    if (!PuzzleData::isValidPuzzleId(data.puzzleId)) {
      quillox::Log::w("Database: puzzle id \"%s\" left out: use only letters, digits, _ and -",
                      data.puzzleId.c_str());
      continue;
    }
    puzzles_.push_back(std::move(data));
  }
}

void Database::parseWorldMapDecoJson() {
  cloudPositions_.clear();
  wavePositions_.clear();
  rapidjson::Document document =
      QXJSON::parse(QXStringUtils::readTextFile(DIR_CONTENT_DATA + "world_map_deco.json"));
  if (!document.IsObject()) return;
  auto clouds = document.FindMember("cloud_position_y");
  if (clouds != document.MemberEnd() && clouds->value.IsArray()) {
    // Only the height comes from the file and x stays 0: [120, "a", 300] gives (0, 120) and (0,
    // 300).
    for (const auto& y : clouds->value.GetArray())
      if (y.IsNumber()) cloudPositions_.emplace_back(0.f, static_cast<float>(y.GetDouble()));
  }
  auto waves = document.FindMember("wave_position");
  if (waves != document.MemberEnd() && waves->value.IsArray()) {
    for (const auto& pair : waves->value.GetArray()) {
      engine::Vec2 point;
      if (readPoint(pair, point)) wavePositions_.push_back(point);
    }
  }
}

std::vector<PuzzleData> Database::getPuzzles() { return getInstance()->puzzles_; }

// Scans in file order, so with a duplicate id the earlier entry wins.
PuzzleData Database::getPuzzle(const std::string& puzzleId) {
  for (const auto& data : getInstance()->puzzles_)
    if (data.puzzleId == puzzleId) return data;
  return {};
}

std::vector<engine::Vec2> Database::getWorldMapCloudPositions() {
  return getInstance()->cloudPositions_;
}

std::vector<engine::Vec2> Database::getWorldMapWavePositions() {
  return getInstance()->wavePositions_;
}

/*
 * Fills a puzzle record from its JSON object and holds the checks on ids and grid size that other
 * code relies on. parse itself does not judge values: a grid side or tile number is stored as
 * read, and getTileCount later gives 0 for a grid out of range.
 */
#include "data/PuzzleData.h"

#include "quillox/utils/QXJSON.h"

void PuzzleData::parse(const rapidjson::Value& object,
                       rapidjson::Document::AllocatorType& allocator) {
  if (!object.IsObject()) return;
  QXJSON::parse(object, allocator, {"puzzle_id", "puzzle_name", "sub_title"},
                std::vector<std::string*>{&puzzleId, &puzzleName, &subTitle});

  // The enum travels through an int for the JSON helper. Starting from the current value keeps the
  // type when the member is absent.
  int type = static_cast<int>(worldMapType);
  QXJSON::parse(object, allocator,
                {"world_map_type", "puzzle_map_rows", "puzzle_map_columns", "unlock_cost"},
                std::vector<int*>{&type, &rows, &columns, &unlockCost});
  worldMapType = static_cast<PuzzleWorldMapType>(type);

  // Positions are whole design points in the file; the float form reads those exactly.
  QXJSON::parse(object, allocator, {"world_map_pos_x", "world_map_pos_y"},
                std::vector<float*>{&worldMapPosition.x, &worldMapPosition.y});

  auto groups = object.FindMember("tile_groups");
  if (groups == object.MemberEnd() || !groups->value.IsArray()) return;
  for (const auto& group : groups->value.GetArray()) {
    if (!group.IsArray()) continue;
    std::vector<int> tiles;
    tiles.reserve(group.Size());
    for (const auto& tile : group.GetArray())
      if (tile.IsInt()) tiles.push_back(tile.GetInt());
    // Groups are appended to those already in the record, so parse expects a record without any.
    tileGroups.push_back(std::move(tiles));
  }
}

bool PuzzleData::isValidPuzzleId(const std::string& id) {
  if (id.empty()) return false;
  for (char c : id) {
    // Explicit ASCII ranges do not depend on the locale, as isalpha would.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_' && c != '-') return false;
  }
  return true;
}

int PuzzleData::getTileCount() const {
  auto inRange = [](int side) { return side >= 1 && side <= MAX_GRID_SIDE; };
  // The sides are checked before they are multiplied: 100 x 100 gives 10000, the largest result,
  // and 101 x 2 gives 0.
  return inRange(rows) && inRange(columns) ? rows * columns : 0;
}

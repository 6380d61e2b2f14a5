/*
 * Turns an unfinished board into compact JSON and back, and judges whether a board read back still
 * fits its puzzle. Reading has two stages. fromJSON checks only that each member is present with
 * the right type, so its result may still hold an unknown difficulty or an impossible piece
 * number. checkAgainst then compares the board with the puzzle's current data, and a board has to
 * pass it before it is laid out.
 */
#include "data/KeptBoard.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "quillox/utils/QXJSON.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeNumbers(Writer& writer, const char* key, const std::vector<int>& numbers) {
  writer.Key(key);
  writer.StartArray();
  for (int n : numbers) writer.Int(n);
  writer.EndArray();
}

bool readInt(const rapidjson::Value& object, const char* key, int& out) {
  auto member = object.FindMember(key);
  // IsInt also refuses 2.5 and whole numbers that do not fit a 32-bit int, so GetInt below is only
  // reached with a value it can return.
  if (member == object.MemberEnd() || !member->value.IsInt()) return false;
  out = member->value.GetInt();
  return true;
}

// A wrong element ends the read with out already partly filled. The target must then be thrown
// away, as fromJSON does by returning nothing.
bool readNumbers(const rapidjson::Value& object, const char* key, std::vector<int>& out) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsArray()) return false;
  out.clear();
  out.reserve(member->value.Size());
  for (const auto& n : member->value.GetArray()) {
    if (!n.IsInt()) return false;
    out.push_back(n.GetInt());
  }
  return true;
}

}  // namespace

std::string KeptBoard::toJSON() const {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  writer.StartObject();
  writer.Key("puzzle_id");
  writer.String(puzzleId.c_str(), static_cast<rapidjson::SizeType>(puzzleId.size()));
  writer.Key("difficulty");
  writer.Int(static_cast<int>(difficulty));
  writer.Key("rows");
  writer.Int(rows);
  writer.Key("columns");
  writer.Int(columns);
  writeNumbers(writer, "cells", cells);
  writeNumbers(writer, "tray", tray);
  writer.EndObject();
  return {buffer.GetString(), buffer.GetSize()};
}

std::optional<KeptBoard> KeptBoard::fromJSON(const std::string& text) {
  rapidjson::Document document = QXJSON::parse(text);
  if (!document.IsObject()) return std::nullopt;
  KeptBoard board;
  auto id = document.FindMember("puzzle_id");
  if (id == document.MemberEnd() || !id->value.IsString()) return std::nullopt;
  board.puzzleId.assign(id->value.GetString(), id->value.GetStringLength());
  int difficulty = 0;
  if (!readInt(document, "difficulty", difficulty) || !readInt(document, "rows", board.rows) ||
      !readInt(document, "columns", board.columns) ||
      !readNumbers(document, "cells", board.cells) || !readNumbers(document, "tray", board.tray))
    return std::nullopt;
  // The cast accepts every int, even one that names no difficulty. The comparison with the
  // expected difficulty in checkAgainst is what turns such a board away.
  board.difficulty = static_cast<PuzzleDifficulty>(difficulty);
  return board;
}

std::string KeptBoard::checkAgainst(const PuzzleData& data, PuzzleDifficulty expected) const {
  if (puzzleId != data.puzzleId)
    return "it belongs to puzzle '" + puzzleId + "', not '" + data.puzzleId + "'";
  if (difficulty != expected)
    return "it was played at difficulty " + std::to_string(static_cast<int>(difficulty)) +
           ", not " + std::to_string(static_cast<int>(expected));
  // Both sides are compared, not just their product: 4 x 6 and 6 x 4 both have 24 cells, but the
  // same cell index lies at another place in each.
  if (rows != data.rows || columns != data.columns)
    return "its grid is " + std::to_string(rows) + " x " + std::to_string(columns) +
           ", the puzzle's is now " + std::to_string(data.rows) + " x " +
           std::to_string(data.columns);
  const int count = data.getTileCount();
  // Without this test a board with no cells and an empty tray would pass all the checks below for
  // a puzzle whose grid sides are out of range.
  if (count == 0) return "the puzzle has no cells";
  if (static_cast<int>(cells.size()) != count)
    return "it has " + std::to_string(cells.size()) + " cells for a puzzle of " +
           std::to_string(count);
  // Every piece exactly once, on the board or in the tray: anything else could never be
  // finished, or would finish with a piece left over.
  std::vector<int> seen(static_cast<std::size_t>(count) + 1, 0);
  // Gives the problem with one piece, or empty text. For 4 tiles, cells {1, 0, 3, 0} with tray {4,
  // 2} pass; tray {4, 3} makes piece 3 appear twice, and tray {4} leaves 2 missing. Only a cell
  // may hold 0.
  auto countPiece = [&](int piece, bool mayBeEmpty) -> std::string {
    if (piece == 0 && mayBeEmpty) return {};
    // The range test has to come before the count, because the piece number is the index into
    // seen.
    if (piece < 1 || piece > count)
      return "piece " + std::to_string(piece) + " is not a piece of this puzzle";
    if (++seen[static_cast<std::size_t>(piece)] > 1)
      return "piece " + std::to_string(piece) + " is there twice";
    return {};
  };
  for (int piece : cells)
    if (std::string problem = countPiece(piece, true); !problem.empty()) return problem;
  for (int piece : tray)
    if (std::string problem = countPiece(piece, false); !problem.empty()) return problem;
  for (int piece = 1; piece <= count; ++piece)
    if (seen[static_cast<std::size_t>(piece)] == 0)
      return "piece " + std::to_string(piece) + " is missing";
  return {};
}

int KeptBoard::getPlacedPercent() const {
  if (cells.empty()) return 0;
  long placed = 0;
  for (int piece : cells)
    if (piece != 0) ++placed;
  // Multiplying first keeps the fraction until the end: 5 of 24 cells give 500 / 24 = 20, while 5
  // / 24 would already be 0.
  return static_cast<int>(placed * 100 / static_cast<long>(cells.size()));
}

/*
 * Loads the puzzle list from JSON into PuzzleSource records, writes such records back as JSON, and
 * checks them against the board and the world map. Loading judges form only (members present,
 * types right) and stops at the first bad entry. Ranges, duplicate ids and the fit on the board
 * are left to validatePuzzleSources, so loaded records still have to pass it before a build. The
 * sizes it compares with come from loadBoardAndMapSize, which reads a separate configuration file.
 */
#include "tools/assetgen/puzzles/PuzzleSource.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <set>

#include "tools/assetgen/util/Files.h"

namespace assetgen {

namespace {

// Searched in both directions, by parsePuzzleKind and puzzleKindName. A new kind needs a row here:
// without one its name is refused on loading, and it would be written out as "normal".
constexpr struct {
  PuzzleKind kind;
  const char* name;
} kKinds[] = {{PuzzleKind::Normal, "normal"},
              {PuzzleKind::ViewAds, "view_ads"},
              {PuzzleKind::ComingSoon, "coming_soon"}};

// Gives the text as a JSON string, quotes included, with special characters escaped. The length is
// passed along so that a zero byte inside the text does not cut it short.
std::string quoted(const std::string& text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(text.c_str(), rapidjson::SizeType(text.size()));
  return buffer.GetString();
}

bool readInt(const rapidjson::Value& v, int& out) {
  if (!v.IsInt()) return false;
  out = v.GetInt();
  return true;
}

// Takes exactly two integers. When the second one is bad `a` has already been overwritten, so the
// pair counts only after a true result.
bool readPair(const rapidjson::Value& obj, const char* key, int& a, int& b) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd() || !it->value.IsArray() || it->value.Size() != 2) return false;
  return readInt(it->value[0], a) && readInt(it->value[1], b);
}

// A missing optional member is a success that leaves `out` alone, so a default set by the caller
// survives. A member of another type, null included, fails even when it is optional.
bool readString(const rapidjson::Value& obj, const char* key, std::string& out, bool required) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return !required;
  if (!it->value.IsString()) return false;
  out.assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

}  // namespace

std::optional<PuzzleKind> parsePuzzleKind(std::string_view text) {
  for (const auto& k : kKinds) {
    if (text == k.name) return k.kind;
  }
  return std::nullopt;
}

const char* puzzleKindName(PuzzleKind kind) {
  for (const auto& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "normal";
}

// Plain ASCII ranges, so the result does not depend on the locale. With no dot or slash allowed,
// an id stays a single path component.
bool isValidPuzzleId(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::vector<PuzzleSource>> loadPuzzleSources(const std::filesystem::path& file,
                                                           std::string& error) {
  auto text = readFile(file);
  if (!text) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  rapidjson::Document doc;
  doc.Parse(text->c_str(), text->size());
  // HasMember and operator[] may only be used on an object, so the parse result and the type are
  // tested before them.
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("puzzles") ||
      !doc["puzzles"].IsArray()) {
    error = file.string() + ": expected an object with a \"puzzles\" array";
    return std::nullopt;
  }
  std::vector<PuzzleSource> out;
  for (const auto& v : doc["puzzles"].GetArray()) {
    PuzzleSource p;
    std::string where = file.string() + " puzzle #" + std::to_string(out.size() + 1);
    std::string type = "normal";
    if (!v.IsObject() || !readString(v, "id", p.id, true) || !readString(v, "name", p.name, true) ||
        !readString(v, "subtitle", p.subtitle, false) || !readString(v, "type", type, false)) {
      error = where + ": needs string members id and name (subtitle, type optional)";
      return std::nullopt;
    }
    auto kind = parsePuzzleKind(type);
    if (!kind) {
      error = where + ": type must be normal, view_ads or coming_soon";
      return std::nullopt;
    }
    p.kind = *kind;
    if (v.HasMember("unlock_cost") && !readInt(v["unlock_cost"], p.unlockCost)) {
      error = where + ": unlock_cost must be an integer";
      return std::nullopt;
    }
    // `rows` counts the cells across: "grid": [4, 5] gives 4 tiles side by side and 5 down, 20 in
    // all.
    if (!readPair(v, "grid", p.rows, p.columns) || !readPair(v, "position", p.x, p.y)) {
      error = where + ": grid [rows, columns] and position [x, y] must be integer pairs";
      return std::nullopt;
    }
    auto pic = v.FindMember("picture");
    if (pic == v.MemberEnd() || !pic->value.IsObject()) {
      error = where + ": needs a picture object";
      return std::nullopt;
    }
    const auto& pv = pic->value;
    if (!readString(pv, "scene", p.picture.scene, false) ||
        !readString(pv, "time", p.picture.time, false) ||
        !readString(pv, "file", p.picture.file, false)) {
      error = where + ": picture members scene, time and file are strings";
      return std::nullopt;
    }
    if (pv.HasMember("seed")) {
      if (!pv["seed"].IsUint64()) {
        error = where + ": picture seed must be a non-negative integer";
        return std::nullopt;
      }
      p.picture.seed = pv["seed"].GetUint64();
    }
    // True when both are empty or both are filled; an empty string counts as a missing member.
    if (p.picture.scene.empty() == p.picture.file.empty()) {
      error = where + ": picture needs exactly one of scene and file";
      return std::nullopt;
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Puts the text together by hand, which fixes the order of members and the line breaks. Defaults
// such as a zero cost are written out too.
std::string formatPuzzleSources(const std::vector<PuzzleSource>& puzzles) {
  std::string s = "{\n  \"puzzles\": [\n";
  for (size_t i = 0; i < puzzles.size(); ++i) {
    const auto& p = puzzles[i];
    s += "    {\n";
    s += "      \"id\": " + quoted(p.id) + ",\n";
    s += "      \"name\": " + quoted(p.name) + ",\n";
    s += "      \"subtitle\": " + quoted(p.subtitle) + ",\n";
    s += "      \"type\": " + quoted(puzzleKindName(p.kind)) + ",\n";
    s += "      \"unlock_cost\": " + std::to_string(p.unlockCost) + ",\n";
    s += "      \"grid\": [" + std::to_string(p.rows) + ", " + std::to_string(p.columns) + "],\n";
    s += "      \"position\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) + "],\n";
    s += "      \"picture\": {";
    // A file picture is written as its path alone; seed and time go out only with a scene.
    if (!p.picture.file.empty()) {
      s += "\"file\": " + quoted(p.picture.file);
    } else {
      s +=
          "\"scene\": " + quoted(p.picture.scene) + ", \"seed\": " + std::to_string(p.picture.seed);
      if (!p.picture.time.empty()) s += ", \"time\": " + quoted(p.picture.time);
    }
    s += "}\n";
    s += (i + 1 < puzzles.size()) ? "    },\n" : "    }\n";
  }
  s += "  ]\n}\n";
  return s;
}

// The order of the checks matters: the grid range comes before the divisions below and keeps zero
// out of them.
std::string validatePuzzleSources(const std::vector<PuzzleSource>& puzzles, const BoardSize& board,
                                  const MapSize& map) {
  std::set<std::string> ids;
  for (const auto& p : puzzles) {
    const std::string who = "puzzle \"" + p.id + "\": ";
    if (!isValidPuzzleId(p.id)) return who + "ids use only letters, digits, '_' and '-'";
    if (!ids.insert(p.id).second) return who + "the id is used twice";
    if (p.name.empty()) return who + "needs a name";
    if (p.rows < kMinGrid || p.rows > kMaxRows || p.columns < kMinGrid || p.columns > kMaxColumns) {
      return who + "grid must be 3..8 cells across and 3..10 down";
    }
    if (board.width % p.rows != 0 || board.height % p.columns != 0) {
      return who + "the board (" + std::to_string(board.width) + "x" +
             std::to_string(board.height) + ") does not divide into whole cells for this grid";
    }
    // Both divisions are exact after the check above. On a 480x600 board a 3 by 3 grid has 160x200
    // cells, aspect 0.8, which is just accepted; 8 by 3 gives 60x200, aspect 0.3, and fails.
    double aspect = double(board.width / p.rows) / double(board.height / p.columns);
    if (aspect < kMinCellAspect || aspect > kMaxCellAspect) {
      return who + "cells of this grid are far from square on this board";
    }
    if (p.kind == PuzzleKind::ViewAds && (p.unlockCost < 1 || p.unlockCost > 3)) {
      return who + "a view_ads puzzle costs 1 to 3 videos";
    }
    if (p.kind != PuzzleKind::ViewAds && p.unlockCost != 0) {
      return who + "only view_ads puzzles have an unlock cost";
    }
    if (p.x < 0 || p.y < 0 || p.x > map.width || p.y > map.height) {
      return who + "position lies outside the world map";
    }
  }
  return {};
}

bool loadBoardAndMapSize(const std::filesystem::path& gameConfigSource, BoardSize& board,
                         MapSize& map, std::string& error) {
  auto text = readFile(gameConfigSource);
  rapidjson::Document doc;
  if (text) doc.Parse(text->c_str(), text->size());
  if (!text || doc.HasParseError() || !doc.IsObject()) {
    error = "cannot parse " + gameConfigSource.string();
    return false;
  }
  // Stores the value before testing its sign, so after a failure `board` and `map` may be partly
  // filled and must not be used.
  auto get = [&](const char* key, int& out) {
    auto it = doc.FindMember(key);
    return it != doc.MemberEnd() && readInt(it->value, out) && out > 0;
  };
  if (!get("puzzle_map_content_width", board.width) ||
      !get("puzzle_map_content_height", board.height) || !get("world_map_width", map.width) ||
      !get("world_map_height", map.height)) {
    error = gameConfigSource.string() + ": needs positive integer board and world map sizes";
    return false;
  }
  return true;
}

}  // namespace assetgen

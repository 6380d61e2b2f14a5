/*
 * Turns the JSON sources in the art folder and the puzzle records into the data files the game
 * reads. The source-based writers parse, check the members they rely on and only then write, so a
 * rejected source leaves the earlier output in place. Both configurations and the puzzle database
 * pass through one encrypting writer, while the credits and the map decoration are written as
 * plain text. Writers that take an error string fill it before they return false.
 */
#include "tools/assetgen/data/DataFiles.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "data/DataEncryptionKey.h"
#include "host/desktop/cipher/Aes256Gcm.h"
#include "tools/assetgen/util/Files.h"

namespace assetgen {

namespace {

// Writes JSON without spaces or line breaks. The writer escapes control characters, so a zero
// character inside a text cannot cut the returned string short.
std::string compact(const rapidjson::Value& v) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  v.Accept(writer);
  return buffer.GetString();
}

bool parseSource(const std::filesystem::path& file, rapidjson::Document& doc, std::string& error) {
  auto text = readFile(file);
  if (!text) {
    error = "cannot read " + file.string();
    return false;
  }
  doc.Parse(text->c_str(), text->size());
  // The root must be an object because the callers go straight on to look up members by name.
  if (doc.HasParseError() || !doc.IsObject()) {
    error = file.string() + " is not a JSON object";
    return false;
  }
  return true;
}

bool isHttps(const std::string& url) {
  return url.rfind("https://", 0) == 0 && url.size() > 8 &&
         url.find_first_of(" \t\r\n\"'<>") == std::string::npos;
}

// Decrypts the fresh envelope and compares it with the input before touching the file, so text
// that would not come back unchanged is never written.
bool writeEncrypted(const std::filesystem::path& path, const std::string& plain,
                    std::string& error) {
  std::string envelope = encryptPackaged(plain);
  if (envelope.empty() || decryptPackaged(envelope) != plain) {
    error = "encryption of " + path.filename().string() + " failed";
    return false;
  }
  if (!writeFile(path, envelope)) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

// Must stay paired with decryptPackaged: both use the same key, and the check in writeEncrypted
// depends on their being exact inverses.
std::string encryptPackaged(std::string_view plain) {
  return host::desktop::Aes256Gcm::encryptDeterministic(plain, DATA_ENCRYPTION_KEY);
}

std::string decryptPackaged(std::string_view envelope) {
  return host::desktop::Aes256Gcm::decrypt(envelope, DATA_ENCRYPTION_KEY);
}

bool writeGameConfig(const std::filesystem::path& artRoot, const std::filesystem::path& root,
                     const ConfigOverrides& overrides, std::string& error) {
  rapidjson::Document doc;
  if (!parseSource(artRoot / "game_config.json", doc, error)) return false;
  auto& a = doc.GetAllocator();
  if (!doc.HasMember("android") || !doc["android"].IsObject()) {
    error = "game_config.json needs an \"android\" object";
    return false;
  }
  auto& android = doc["android"];
  // An empty override keeps the value from the source file. The old member has to go first because
  // AddMember does not look for duplicates and would leave the key in the object twice. Key and
  // value are copied into the document's allocator.
  auto set = [&](const char* key, const std::string& value) {
    if (value.empty()) return;
    if (android.HasMember(key)) android.RemoveMember(key);
    android.AddMember(rapidjson::Value(key, a), rapidjson::Value(value.c_str(), a), a);
  };
  set("store", overrides.storeUrl);
  set("more_games", overrides.moreGamesUrl);
  // Checked after the overrides are applied, so addresses from the build settings and from the
  // source file meet the same rule.
  for (const char* key : {"store", "more_games"}) {
    if (!android.HasMember(key) || !android[key].IsString() || !isHttps(android[key].GetString())) {
      error = std::string("game configuration: \"") + key + "\" must be an https address";
      return false;
    }
  }
  return writeEncrypted(root / "config/game_config.json", compact(doc), error);
}

bool writePluginConfig(const std::filesystem::path& artRoot, const std::filesystem::path& root,
                       std::string& error) {
  rapidjson::Document doc;
  if (!parseSource(artRoot / "plugin_config.json", doc, error)) return false;
  // The order of these tests matters: rapidjson's operator[] requires the member to exist, so each
  // lookup follows its HasMember. Only this outline is checked; the contents of "ads" pass through
  // unchanged.
  if (!doc.HasMember("android") || !doc["android"].IsObject() || !doc["android"].HasMember("ads") ||
      !doc["android"]["ads"].IsObject()) {
    error = "plugin_config.json needs \"android\" → \"ads\"";
    return false;
  }
  return writeEncrypted(root / "config/plugin_config.json", compact(doc), error);
}

bool writeCredits(const std::filesystem::path& artRoot, const std::filesystem::path& root,
                  std::string& error) {
  rapidjson::Document doc;
  if (!parseSource(artRoot / "credits.json", doc, error)) return false;
  if (!doc.HasMember("members") || !doc["members"].IsArray() || doc["members"].Empty()) {
    error = "credits.json needs a non-empty \"members\" array";
    return false;
  }
  for (const auto& member : doc["members"].GetArray()) {
    for (const char* key : {"image", "role", "name"}) {
      // The object test comes first because the member lookups are valid only on an object. An
      // entry of another type is therefore reported under the first key, "image".
      if (!member.IsObject() || !member.HasMember(key) || !member[key].IsString() ||
          member[key].GetStringLength() == 0) {
        error = std::string("credits.json: every member needs a non-empty \"") + key + "\"";
        return false;
      }
    }
    const std::string image = member["image"].GetString();
    // Any ".." is refused, even inside a name such as "a..png".
    if (image.find('/') != std::string::npos || image.find("..") != std::string::npos) {
      error = "credits.json: \"" + image + "\" must be a plain file name";
      return false;
    }
  }
  if (!writeFile(root / "content/data/credits.json", compact(doc))) {
    error = "cannot write content/data/credits.json";
    return false;
  }
  return true;
}

// Builds the array that writePuzzleDatabase encrypts. No records give "[]".
std::string puzzleDatabaseJson(const std::vector<PuzzleRecord>& records) {
  rapidjson::Document doc(rapidjson::kArrayType);
  auto& a = doc.GetAllocator();
  for (const auto& r : records) {
    const PuzzleSource& p = r.source;
    rapidjson::Value o(rapidjson::kObjectType);
    o.AddMember("puzzle_id", rapidjson::Value(p.id.c_str(), a), a);
    o.AddMember("puzzle_name", rapidjson::Value(p.name.c_str(), a), a);
    o.AddMember("sub_title", rapidjson::Value(p.subtitle.c_str(), a), a);
    // Stored as a plain number, so renumbering the kinds changes the meaning of databases already
    // written.
    o.AddMember("world_map_type", int(p.kind), a);
    o.AddMember("world_map_pos_x", p.x, a);
    o.AddMember("world_map_pos_y", p.y, a);
    o.AddMember("puzzle_map_rows", p.rows, a);
    o.AddMember("puzzle_map_columns", p.columns, a);
    o.AddMember("unlock_cost", p.unlockCost, a);
    rapidjson::Value groups(rapidjson::kArrayType);
    for (const auto& g : r.tileGroups) {
      rapidjson::Value group(rapidjson::kArrayType);
      for (int n : g) group.PushBack(n, a);
      // PushBack and AddMember move their argument and leave it null, so a group must be complete
      // before it is added, and each round needs fresh values.
      groups.PushBack(group, a);
    }
    o.AddMember("tile_groups", groups, a);
    doc.PushBack(o, a);
  }
  return compact(doc);
}

// The error text stays in this function; the caller learns only whether the write succeeded.
bool writePuzzleDatabase(const std::filesystem::path& root,
                         const std::vector<PuzzleRecord>& records) {
  std::string error;
  return writeEncrypted(root / "content/data/puzzle.json", puzzleDatabaseJson(records), error);
}

bool writeWorldMapDeco(const std::filesystem::path& root, const std::vector<double>& cloudLanes,
                       const std::vector<draw::Point>& wavePlaces) {
  // Written by hand rather than through the library so the file stays readable: one wave
  // place per line.
  std::string s = "{\n  \"cloud_position_y\": [";
  for (size_t i = 0; i < cloudLanes.size(); ++i) {
    // The comma goes before every lane but the first. Values are rounded to whole numbers, so
    // 119.6 is written as 120 and 12.5 as 13.
    s += (i ? ", " : "") + std::to_string(std::lround(cloudLanes[i]));
  }
  s += "],\n  \"wave_position\": [\n";
  for (size_t i = 0; i < wavePlaces.size(); ++i) {
    s += "    [" + std::to_string(std::lround(wavePlaces[i].x)) + ", " +
         std::to_string(std::lround(wavePlaces[i].y)) + "]";
    // JSON allows no comma after the last element, so the final place gets only a line break. An
    // empty list still gives a valid empty array.
    s += (i + 1 < wavePlaces.size()) ? ",\n" : "\n";
  }
  s += "  ]\n}\n";
  return writeFile(root / "content/data/world_map_deco.json", s);
}

}  // namespace assetgen

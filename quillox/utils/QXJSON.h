#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/Value.h"

// Thin layer over RapidJSON used by every JSON text of the game: strict parsing, conversion of
// engine values to JSON values and compact text, and copying optional members into variables.
class QXJSON {
 public:
  using Allocator = rapidjson::Document::AllocatorType;

  // Strict JSON (RapidJSON's default rules) over the whole text, zero bytes included, nesting
  // at most engine::MAX_JSON_DEPTH deep. A text that is not such JSON gives a document that
  // carries the error (HasParseError) and is not an object, so member lookups find nothing.
  static rapidjson::Document parse(const std::string& text);
  static bool isJSON(const std::string& text);

  // Engine value → JSON value, recursively; strings and keys are copied with allocator.
  // None, byte and integer-keyed maps become null.
  static rapidjson::Value value(const engine::Value& variant, Allocator& allocator);
  // A JSON string holding a copy of text.
  static rapidjson::Value value(const std::string& text, Allocator& allocator);

  // Compact text (no spaces or line breaks). Empty text when the value cannot be written as
  // JSON (a NaN or infinite number inside).
  static std::string toJSON(const engine::Value& variant);

  // For each keys[i] that object has, stores the member through targets[i]; absent members
  // leave their target as it was, so callers set defaults first. A member whose JSON type does
  // not fit the target (text into int, ...) is treated as absent. keys and targets have the same
  // length; extra entries of the longer list are ignored. allocator is unused: the form matches
  // the other conversions so that callers pass their document's allocator throughout.
  static void parse(const rapidjson::Value& object, Allocator& allocator,
                    const std::vector<std::string>& keys, const std::vector<int*>& targets);
  static void parse(const rapidjson::Value& object, Allocator& allocator,
                    const std::vector<std::string>& keys, const std::vector<float*>& targets);
  static void parse(const rapidjson::Value& object, Allocator& allocator,
                    const std::vector<std::string>& keys, const std::vector<std::string*>& targets);
};

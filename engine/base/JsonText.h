#pragma once

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>

#include <cstddef>
#include <string_view>

namespace engine {

// Texts nest no deeper than this in any file the game reads; a deeper one is refused before
// parsing, so stored or packaged text can never exhaust the stack of whatever walks it later.
inline constexpr int MAX_JSON_DEPTH = 256;

// True when no array or object in `text` opens more than `maxDepth` levels deep. Brackets
// inside strings do not count. On false, `tooDeepAt` (when given) is the offset just past the
// bracket that went too deep.
inline bool jsonNestingWithin(std::string_view text, int maxDepth = MAX_JSON_DEPTH,
                              std::size_t* tooDeepAt = nullptr) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        if (tooDeepAt) *tooDeepAt = i + 1;
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Strict parsing of the whole of `text` (RapidJSON's default rules, iteratively):
// - a zero byte is text like any other, so "1\0garbage" is refused instead of read as 1;
// - one complete UTF-8 byte-order mark is skipped, a partial one is an error;
// - nesting deeper than `maxDepth` is refused, with the error that the text cut just past the
//   offending bracket gives (so the offset points at it).
// The document carries the error on failure, exactly as Document::Parse reports it.
inline void parseJsonStrict(rapidjson::Document& document, std::string_view text,
                            int maxDepth = MAX_JSON_DEPTH) {
  constexpr std::string_view BOM = "\xEF\xBB\xBF";
  std::size_t start = text.substr(0, BOM.size()) == BOM ? BOM.size() : 0;
  std::string_view body = text.substr(start);
  std::size_t tooDeepAt = 0;
  if (!jsonNestingWithin(body, maxDepth, &tooDeepAt)) {
    document.Parse<rapidjson::kParseIterativeFlag>(body.data(), tooDeepAt);
    document.SetNull();
    return;
  }
  constexpr unsigned FLAGS = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag;
  rapidjson::MemoryStream stream(body.data(), body.size());
  document.ParseStream<FLAGS, rapidjson::UTF8<>>(stream);
  if (document.HasParseError()) {
    document.SetNull();
    return;
  }
  // Stopped after the root value: only whitespace may follow, up to the very last byte.
  for (std::size_t i = stream.Tell(); i < body.size(); ++i) {
    char c = body[i];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      // Give the document the error a second root value gets, and drop the root it read:
      // a failed parse must not look like a value.
      document.Parse<rapidjson::kParseIterativeFlag>("1 x");
      document.SetNull();
      return;
    }
  }
}

}  // namespace engine

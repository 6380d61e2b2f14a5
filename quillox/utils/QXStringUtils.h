#pragma once

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"

namespace engine {
class Texture2D;
}

// Text helpers. Every text is a byte string (UTF-8 where characters matter). Conversions never
// fail loudly: unreadable numbers give 0, a wrong colour text gives white, a missing file reads
// as empty text and a failed write is silent.
namespace QXStringUtils {

// Written by a default-formatted string stream: plain digits for integers, up to six
// significant digits without trailing zeros for float (2.5 → "2.5").
template <typename T>
requires std::is_arithmetic_v<T> std::string toString(T value) {
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

// Read by a string stream: leading blanks skipped, reading stops at the first character that
// does not fit ("12abc" → 12); 0 when no number could be read or it does not fit in T.
template <typename T>
requires std::is_integral_v<T> T toNumber(const std::string& text) {
  std::istringstream stream(text);
  T value{};
  if (!(stream >> value)) return 0;
  return value;
}

// Non-empty and only the digits 0-9 (no sign).
bool isInteger(const std::string& text);
// True when the first decimal digit of value is 0: 3.04 → true, 3.14 → false.
bool isInteger(float value);

// For value >= 0: the whole part as digits when the first decimal is 0, else value formatted
// with the printf-style format ("%.2f": 3.04 → "3", 3.14 → "3.14").
std::string floatToString(const std::string& format, float value);
// For value >= 0: the whole part when the first decimal is 0; else value cut (not rounded) to
// precision decimals, or left whole when precision is -1, then toString<float>.
std::string floatToString(int precision, float value);

// Digits grouped by three with "," (1234567 → "1,234,567").
std::string toCommaString(unsigned long long value);

// Every occurrence of from replaced by to, scanning left to right and never searching inside a
// replacement ("a" → "aa" in "aXa" gives "aaXaa"). The result ends at its first zero byte. An
// empty from leaves text as it is (up to its first zero byte).
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
// An empty part is always contained.
bool isContains(const std::string& text, const std::string& part);
std::string toUpper(const std::string& text);
std::string toLower(const std::string& text);

// Whitespace here is exactly space, tab, line feed and vertical tab (not CR, not FF). A text made
// only of whitespace comes back unchanged.
std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
std::string trim(const std::string& text);

// parts joined with separator between neighbours.
std::string insert(const std::vector<std::string>& parts, const std::string& separator);
// Pieces between delimiters, empty ones included, except after a trailing delimiter:
// "a,,b" → [a, "", b]; "a,b," → [a, b]; ",a" → ["", a]; "" → [].
std::vector<std::string> split(const std::string& text, char delimiter);
// The UTF-8 characters of text (up to its first zero byte), one text each.
std::vector<std::string> toArray(const std::string& text);
// The number of UTF-8 characters up to the first zero byte.
std::size_t calcCharCount(const std::string& text);

std::string toString(const std::vector<std::string>& parts);
std::string toString(const std::vector<char>& bytes);
// "r,g,b" in decimal.
std::string toString(const engine::Color3B& color);
// "r,g,b" with spaces anywhere; each part read as toNumber<int> and cut to its low 8 bits;
// white unless there are exactly three parts.
engine::Color3B toColor3B(const std::string& text);

// An image file held in memory (any format the engine's image loader reads) decoded into a new
// texture, autoreleased; null when it does not decode.
engine::Texture2D* toTexture(const std::string& data);

// The whole file, found through the engine's search paths (packaged resource names or absolute
// paths); empty when missing or unreadable.
std::string readTextFile(const std::string& path);
// Creates or replaces the file at path with text (relative paths land in the writable
// directory). The old content stays whole if the write fails; failures are silent.
void writeTextFile(const std::string& path, const std::string& text);

// "&" → "&amp;", "'" → "&apos;", "<" → "&lt;", ">" → "&gt;", in that order (double quotes are
// left alone).
std::string encodeHTMLEntities(const std::string& text);

}  // namespace QXStringUtils

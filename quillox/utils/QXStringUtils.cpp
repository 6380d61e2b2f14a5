/*
 * Formats, parses, splits, trims and escapes byte strings, and wraps the engine's file and image
 * calls. Several functions build on others: both floatToString forms ask isInteger before they
 * choose a format, trim chains its two halves, colour parsing goes through split and toNumber, and
 * entity encoding is a run of replaceAll calls. Splitting into characters and counting them stop
 * at the first zero byte, whereas trimming and splitting at a delimiter use the full length.
 */
#include "quillox/utils/QXStringUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"

namespace QXStringUtils {

namespace {

bool isTrimSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v'; }

// In UTF-8 the bytes after a character's first have the form 10xxxxxx; the mask keeps the two top
// bits for the test.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes before the first zero byte: the UTF-8 walks stop there like C strings do.
std::string_view untilZero(const std::string& text) {
  return std::string_view(text.data(), std::strlen(text.c_str()));
}

// The whole part of value as decimal digits, also beyond the range of the integer types.
std::string wholePart(float value) {
  char buffer[64];
  // The largest float has 39 digits before the point, so 64 bytes also hold a sign and the final
  // zero.
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::trunc(value)));
  return buffer;
}

}  // namespace

bool isInteger(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isInteger(float value) {
  // From 2^23 on a float has no fraction at all, and value × 10 would no longer be exact.
  if (std::fabs(value) >= 8388608.f) return true;
  // 3.14 becomes 31.4, is cut to 31 and leaves remainder 1, so false; 3.04 is cut to 30 and leaves
  // 0, so true.
  return std::fmod(std::trunc(value * 10.f), 10.f) == 0.f;
}

std::string floatToString(const std::string& format, float value) {
  if (isInteger(value)) return wholePart(value);
  char buffer[64];
  int length = std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<double>(value));
  if (length < 0) return {};
  // snprintf reports the length the whole text would have had, which can exceed the buffer; the
  // cap keeps to the 63 bytes really written.
  return std::string(buffer,
                     std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}

std::string floatToString(int precision, float value) {
  if (isInteger(value)) return wholePart(value);
  if (precision != -1) {
    float scale = 1.f;
    for (int i = 0; i < precision; ++i) scale *= 10.f;
    // With precision 2, 3.14159 becomes 314.159, is cut to 314 and divided back to 3.14.
    value = std::trunc(scale * value) / scale;
  }
  return toString(value);
}

std::string toCommaString(unsigned long long value) {
  std::string digits = toString(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in 1234567 at i = 1 with 6
    // left and at i = 4 with 3 left.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  std::string out = text;
  if (!from.empty()) {
    // The search resumes behind the inserted text, so the loop ends even when to contains from.
    for (std::size_t pos = out.find(from); pos != std::string::npos;
         pos = out.find(from, pos + to.size()))
      out.replace(pos, from.size(), to);
  }
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool isContains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string toUpper(const std::string& text) {
  std::string out = text;
  // toupper accepts only unsigned char values and EOF, so a negative char, as UTF-8 bytes can be,
  // is converted first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string toLower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trimLeft(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && isTrimSpace(text[i])) ++i;
  if (i == text.size()) return text;
  return text.substr(i);
}

std::string trimRight(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && isTrimSpace(text[end - 1])) --end;
  if (end == 0) return text;
  return text.substr(0, end);
}

std::string trim(const std::string& text) { return trimLeft(trimRight(text)); }

std::string insert(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::vector<std::string> split(const std::string& text, char delimiter) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(delimiter, start);
    if (end == std::string::npos) end = text.size();
    parts.emplace_back(text, start, end - start);
    // In "a,b," the last comma moves start to 4, the size of the text, so the loop ends without an
    // empty last piece.
    start = end + 1;
  }
  return parts;
}

std::vector<std::string> toArray(const std::string& text) {
  std::vector<std::string> characters;
  for (char c : untilZero(text)) {
    // A continuation byte at the very start opens an entry of its own, because back() needs one to
    // append to. calcCharCount does not count such a byte, so the two can differ on malformed
    // text.
    if (characters.empty() || !isContinuationByte(c))
      characters.emplace_back(1, c);
    else
      characters.back() += c;
  }
  return characters;
}

std::size_t calcCharCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : untilZero(text))
    if (!isContinuationByte(c)) ++count;
  return count;
}

std::string toString(const std::vector<std::string>& parts) { return insert(parts, ""); }

std::string toString(const std::vector<char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string toString(const engine::Color3B& color) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d", color.r, color.g, color.b);
  return buffer;
}

engine::Color3B toColor3B(const std::string& text) {
  std::string compact;
  compact.reserve(text.size());
  // Spaces go before the split, so "1 2, 3, 4" gives 12, 3 and 4.
  for (char c : text)
    if (c != ' ') compact += c;
  auto parts = split(compact, ',');
  if (parts.size() != 3) return engine::Color3B(255, 255, 255);
  auto channel = [](const std::string& part) {
    // The mask wraps instead of clamping: 300 gives 44 and -1 gives 255.
    return static_cast<std::uint8_t>(toNumber<int>(part) & 0xFF);
  };
  return engine::Color3B(channel(parts[0]), channel(parts[1]), channel(parts[2]));
}

engine::Texture2D* toTexture(const std::string& data) {
  engine::Image image;
  if (!image.initWithImageData(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()))
    return nullptr;
  // The decoded pixels go with the image at the end of this scope; the texture has its own.
  return engine::Texture2D::createWithImage(image);
}

std::string readTextFile(const std::string& path) {
  return engine::FileSystem::getInstance()->getStringFromFile(path);
}

void writeTextFile(const std::string& path, const std::string& text) {
  // The engine call takes the text first and the path second, the reverse of this function. Both
  // are strings, so the compiler would not notice a swap.
  engine::FileSystem::getInstance()->writeStringToFile(text, path);
}

std::string encodeHTMLEntities(const std::string& text) {
  // "&" first, so the ampersands of the entities produced later are not encoded again.
  static const std::pair<const char*, const char*> ENTITIES[] = {
      {"&", "&amp;"}, {"'", "&apos;"}, {"<", "&lt;"}, {">", "&gt;"}};
  std::string out = text;
  // Text that is already encoded is encoded once more: "&lt;" becomes "&amp;lt;".
  for (const auto& [from, to] : ENTITIES) out = replaceAll(out, from, to);
  return out;
}

}  // namespace QXStringUtils

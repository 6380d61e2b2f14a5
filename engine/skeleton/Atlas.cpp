/*
 * Turns the text form of an atlas into pages and named regions, and computes the texture corners
 * of a region. Parsing walks the text line by line, splits each line into tokens and adds to an
 * atlas that the caller receives only if no line failed. Page lines must come before the regions
 * they hold, because a region belongs to the page line read last. Regions live in one vector, and
 * an index from name to position serves the lookup by name.
 */
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "engine/base/Logger.h"

namespace engine {

namespace {

// The tokens are views into the given line, so they are valid only while its text is. Runs of
// blanks count as one separator, and no token is empty, which lets the parser read the first
// character of a token unchecked.
std::vector<std::string_view> tokenize(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// Non-negative decimal integers only: "+1", "1.0" or "0x10" are mistakes, not numbers.
bool toInt(std::string_view token, int& out) {
  if (token.empty() || token.front() < '0' || token.front() > '9') return false;
  // Overflow comes back through ec. The end check refuses trailing characters: "12px" stops at "p"
  // and fails, though out then already holds 12.
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  return ec == std::errc() && end == token.data() + token.size();
}

}  // namespace

void AtlasRegion::getUVs(const AtlasPage& page, Vec2 out[4]) const {
  // A page without a size divides by 1 instead of 0.
  float pw = page.width > 0 ? float(page.width) : 1.f;
  float ph = page.height > 0 ? float(page.height) : 1.f;
  // A turned region swaps its sides on the page: 30 × 10 stored at 0, 0 on a 100 × 100 page covers
  // 10 × 30, so u1 is 0.1 and v1 is 0.3.
  float storedW = float(rotated ? height : width), storedH = float(rotated ? width : height);
  float u0 = x / pw, v0 = y / ph, u1 = (x + storedW) / pw, v1 = (y + storedH) / ph;
  if (!rotated) {
    out[0] = {u0, v1};
    out[1] = {u1, v1};
    out[2] = {u1, v0};
    out[3] = {u0, v0};
  } else {
    // Turned clockwise on the page: the picture's top-left sits at the page's top-right.
    out[0] = {u0, v0};
    out[1] = {u0, v1};
    out[2] = {u1, v1};
    out[3] = {u1, v0};
  }
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  auto it = regionIndex_.find(name);
  // The pointer leads into the atlas's own vector, so it must not outlive the atlas.
  return it == regionIndex_.end() ? nullptr : &regions_[it->second];
}

std::unique_ptr<Atlas> Atlas::parse(std::string_view text, std::string* error) {
  auto atlas = std::unique_ptr<Atlas>(new Atlas());
  std::string message;
  int lineNumber = 0;
  // Returns false so that a failing check can record its message and leave parseLine in one
  // statement.
  auto reject = [&](const std::string& what) {
    message = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  auto parseLine = [&](std::string_view line) -> bool {
    std::vector<std::string_view> t = tokenize(line);
    if (t.empty() || t[0].front() == '#') return true;
    if (t[0] == "page") {
      AtlasPage page;
      if (t.size() != 4) return reject("expected: page <file> <width> <height>");
      page.file = std::string(t[1]);
      if (!toInt(t[2], page.width) || !toInt(t[3], page.height) || page.width == 0 ||
          page.height == 0) {
        return reject("page width and height must be positive integers");
      }
      atlas->pages_.push_back(std::move(page));
      return true;
    }
    if (t[0] != "region") return reject("unknown statement \"" + std::string(t[0]) + "\"");
    if (atlas->pages_.empty()) return reject("a region must follow a page line");
    if (t.size() < 6) return reject("expected: region <name> <x> <y> <w> <h> [rotate] [trim ...]");
    AtlasRegion region;
    region.name = std::string(t[1]);
    region.page = int(atlas->pages_.size()) - 1;
    if (!toInt(t[2], region.x) || !toInt(t[3], region.y) || !toInt(t[4], region.width) ||
        !toInt(t[5], region.height) || region.width == 0 || region.height == 0) {
      return reject("region x, y must be integers >= 0 and w, h integers > 0");
    }
    bool trimmed = false;
    // Each option is accepted once. A repeated one, or a trim with fewer than four tokens after
    // it, falls through to the last branch and rejects the line.
    for (std::size_t i = 6; i < t.size(); ++i) {
      if (t[i] == "rotate" && !region.rotated) {
        region.rotated = true;
      } else if (t[i] == "trim" && !trimmed && i + 4 < t.size()) {
        if (!toInt(t[i + 1], region.offsetX) || !toInt(t[i + 2], region.offsetY) ||
            !toInt(t[i + 3], region.originalWidth) || !toInt(t[i + 4], region.originalHeight)) {
          return reject("trim takes four integers >= 0: ox oy ow oh");
        }
        trimmed = true;
        i += 4;
      } else {
        return reject("unexpected \"" + std::string(t[i]) +
                      "\" (options: rotate, trim ox oy ow oh)");
      }
    }
    if (!trimmed) {
      region.originalWidth = region.width;
      region.originalHeight = region.height;
    } else if (std::int64_t(region.offsetX) + region.width > region.originalWidth ||
               std::int64_t(region.offsetY) + region.height > region.originalHeight) {
      return reject("the trimmed pixels must lie inside the original size");
    }
    const AtlasPage& page = atlas->pages_.back();
    std::int64_t storedW = region.rotated ? region.height : region.width;
    std::int64_t storedH = region.rotated ? region.width : region.height;
    if (region.x + storedW > page.width || region.y + storedH > page.height) {
      return reject("region \"" + region.name + "\" does not fit on its page");
    }
    // Names must be unique across all pages, not just within one, as the index holds a single
    // region per name.
    if (atlas->regionIndex_.count(region.name)) {
      return reject("region \"" + region.name + "\" is listed twice");
    }
    // The position is taken before the push, so it is the index the region is about to get. An
    // index stays right when the vector reallocates; a pointer would not.
    atlas->regionIndex_.emplace(region.name, int(atlas->regions_.size()));
    atlas->regions_.push_back(std::move(region));
    return true;
  };

  std::size_t pos = 0;
  bool ok = true;
  // With <= the text after the last newline is parsed too, even when empty; pos then moves past
  // the size and ends the loop.
  while (ok && pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    ok = parseLine(line);
    pos = end + 1;
  }
  if (ok && atlas->pages_.empty()) {
    ok = false;
    message = "no page line";
  }
  if (!ok) {
    Logger::warning("atlas", "rejected: " + message);
    if (error) *error = message;
    return nullptr;
  }
  return atlas;
}

}  // namespace engine

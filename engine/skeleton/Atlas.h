#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct AtlasPage {
  std::string file;  // as written in the atlas, relative to the atlas folder
  int width = 0, height = 0;
};

// Where one image sits on a page. Coordinates are page pixels from the top-left corner.
struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;  // as seen in the game (before the 90° turn of a rotated region)
  bool rotated = false;       // stored turned 90° clockwise: covers height × width on the page
  // Placement of the stored pixels inside the untrimmed original image (top-left origin).
  int offsetX = 0, offsetY = 0;
  int originalWidth = 0, originalHeight = 0;

  // Texture coordinates of the game-facing corners, bottom-left, bottom-right, top-right,
  // top-left, with v growing downwards on the page (image convention).
  void getUVs(const AtlasPage& page, Vec2 out[4]) const;
};

// The parsed text atlas. Parsing is all or nothing: one bad line rejects the whole atlas.
class Atlas {
 public:
  // Null and, when `error` is given, a message naming the line, for malformed text.
  static std::unique_ptr<Atlas> parse(std::string_view text, std::string* error = nullptr);

  const std::vector<AtlasPage>& getPages() const { return pages_; }
  const std::vector<AtlasRegion>& getRegions() const { return regions_; }
  const AtlasRegion* findRegion(const std::string& name) const;

 private:
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
  std::unordered_map<std::string, int> regionIndex_;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Vertex.h"

namespace engine {

class CoverageMap;

// The quads a large sprite draws instead of its one quad: rectangles over the cells of its
// region that hold visible texels (CoverageMap), in the sprite's own space, with the texture
// coordinates the whole quad has at their corners. Pixels come out as the whole quad's: the
// pieces meet on edges computed from the same numbers, so no pixel is missed or drawn twice,
// and the cells left out hold only texels that draw nothing.
//
// Runs of cells along a texel row are merged, and runs that repeat row after row into one
// rectangle, so a picture cut into a thousand cells draws in a few dozen quads.
class TrimmedQuads {
 public:
  // What the pieces are cut from: the region as the sprite shows it.
  struct Region {
    // The sprite's texture rectangle: origin in points from the texture's top-left, size as
    // shown (stored turned 90° clockwise when rotated).
    Rect rect;
    bool rotated = false;
    bool flippedX = false;
    bool flippedY = false;
    // Texels per point, and the texture's size in points.
    float texelScale = 1.f;
    Size textureSize;
  };

  // A region narrower or lower than this many cells draws whole: a sprite of a few cells
  // saves too little to pay for its extra quads.
  static constexpr int MIN_CELLS = 4;

  // Cuts the region out of `map` (kept, so that a replaced map is noticed). False, with no
  // pieces, when the region is too small to be worth cutting; the sprite then draws whole.
  bool cut(const std::shared_ptr<const CoverageMap>& map, const Region& region);
  void clear();

  // The map the pieces were cut from (null when none).
  const CoverageMap* getSource() const { return source_.get(); }
  // Whether the sprite draws the pieces instead of its quad (even none, when all is empty).
  bool isActive() const { return active_; }
  // Colour unset. The opaque pieces (opaque texels with their margins) come first.
  const std::vector<Quad>& getQuads() const { return quads_; }
  std::size_t getOpaqueCount() const { return opaqueCount_; }

 private:
  std::shared_ptr<const CoverageMap> source_;
  std::vector<Quad> quads_;
  std::size_t opaqueCount_ = 0;
  bool active_ = false;
};

}  // namespace engine

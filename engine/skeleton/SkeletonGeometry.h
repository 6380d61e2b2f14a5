#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Vertex.h"

namespace engine {

class Atlas;
class Skeleton;

// One textured quad of a posed skeleton, in skeleton space.
struct SkeletonQuad {
  int page = 0;  // index into the atlas pages: the texture to draw it with
  Quad quad;
};

// Appends one quad per slot whose attachment has a region in the atlas, in draw order. Vertex
// colours are the slot colour times `tint` (straight alpha), premultiplied. Slots that end up
// fully transparent are skipped. Call after skeleton.updateWorldTransform().
void buildSkeletonQuads(const Skeleton& skeleton, const Atlas& atlas, const Color4F& tint,
                        std::vector<SkeletonQuad>& out);

// The axis-aligned box around the quads; Rect::ZERO when there are none.
Rect boundsOfSkeletonQuads(const std::vector<SkeletonQuad>& quads);

}  // namespace engine

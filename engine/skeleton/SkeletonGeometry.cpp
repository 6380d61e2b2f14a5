/*
 * Turns a posed skeleton into textured quads and measures the box around them. For each slot it
 * scales the atlas region to the attachment's size, then moves the corners through the attachment
 * and the bone. Quads follow slot order, which is the drawing order.
 */
#include "engine/skeleton/SkeletonGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Scales first, then rotates, then moves; the first two pairs are the images of the x and y axes.
AffineTransform attachmentTransform(const RegionAttachment& a) {
  float r = a.rotation * std::numbers::pi_v<float> / 180.f;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * a.scaleX, sn * a.scaleX, -sn * a.scaleY, cs * a.scaleY, a.x, a.y};
}

}  // namespace

void buildSkeletonQuads(const Skeleton& skeleton, const Atlas& atlas, const Color4F& tint,
                        std::vector<SkeletonQuad>& out) {
  const std::vector<Bone>& bones = skeleton.getBones();
  const std::vector<AtlasPage>& pages = atlas.getPages();
  for (const Slot& slot : skeleton.getSlots()) {
    const RegionAttachment* attachment = slot.attachment;
    if (!attachment) continue;
    const AtlasRegion* region = atlas.findRegion(attachment->region);
    if (!region) continue;
    Color4F c{slot.color.r * tint.r, slot.color.g * tint.g, slot.color.b * tint.b,
              slot.color.a * tint.a};
    Color4B color = premultiplied(c);
    // Tested on the converted colour, after the slot's alpha and the tint's have been multiplied.
    if (color.a == 0) continue;

    // The attachment covers the untrimmed picture; the stored pixels fill only their part.
    float sx = attachment->width / float(region->originalWidth);
    float sy = attachment->height / float(region->originalHeight);
    // Offsets count from the picture's left and top edges, while y points up here. With width 100,
    // originalWidth 50, offsetX 5 and a stored width of 40, sx is 2, left is -50 + 10 = -40 and
    // right is -40 + 80 = 40.
    float left = -attachment->width * 0.5f + float(region->offsetX) * sx;
    float right = left + float(region->width) * sx;
    float top = attachment->height * 0.5f - float(region->offsetY) * sy;
    float bottom = top - float(region->height) * sy;

    AffineTransform m = bones[std::size_t(slot.bone)].world * attachmentTransform(*attachment);
    Vec2 uv[4];  // bottom-left, bottom-right, top-right, top-left
    region->getUVs(pages[std::size_t(region->page)], uv);
    auto corner = [&](float x, float y, const Vec2& t) {
      Vec2 p = m.apply(Vec2{x, y});
      return Vertex{p.x, p.y, color, t.x, t.y};
    };
    SkeletonQuad q;
    q.page = region->page;
    q.quad.bl = corner(left, bottom, uv[0]);
    q.quad.br = corner(right, bottom, uv[1]);
    q.quad.tr = corner(right, top, uv[2]);
    q.quad.tl = corner(left, top, uv[3]);
    out.push_back(q);
  }
}

Rect boundsOfSkeletonQuads(const std::vector<SkeletonQuad>& quads) {
  if (quads.empty()) return Rect::ZERO;
  // Starts from a real corner rather than from zero, so the box does not stretch to the origin.
  float x0 = quads[0].quad.bl.x, x1 = x0, y0 = quads[0].quad.bl.y, y1 = y0;
  for (const SkeletonQuad& q : quads) {
    for (const Vertex* v : {&q.quad.bl, &q.quad.br, &q.quad.tl, &q.quad.tr}) {
      x0 = std::min(x0, v->x);
      x1 = std::max(x1, v->x);
      y0 = std::min(y0, v->y);
      y1 = std::max(y1, v->y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine

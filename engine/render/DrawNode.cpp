/*
 * Turns shapes into coloured triangles that stay in the node until cleared, and hands them to the
 * renderer on each draw. The shape methods reduce to strips, fans or line quads, which append to
 * one shared vertex list and one 16-bit index list. Drawing works from a second, tinted copy of
 * the vertices that is rebuilt only when the geometry or the displayed tint has changed. Shapes
 * are drawn in the order they were added, since their indices are appended in that order.
 */
#include "engine/render/DrawNode.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
}

DrawNode* DrawNode::create() { return createRef<DrawNode>(); }

bool DrawNode::init() { return Node::init(); }

// Only a check: nothing is allocated or set aside. Callers ask before adding their first vertex,
// so a fan, ring or quad that does not fit is left out whole and no index can wrap or point at a
// missing vertex.
bool DrawNode::reserve(std::size_t n) const {
  return vertices_.size() + n <= Renderer::MAX_BATCH_VERTICES;
}

// Stores the straight colour and returns the vertex's index for addTriangle. Texture coordinates
// are left alone here because draw() fills them in on the tinted copy. The caller must have
// checked reserve() first, or the cast to 16 bits could cut the index.
std::uint16_t DrawNode::addVertex(const Vec2& p, const Color4F& color) {
  Vertex v;
  v.x = p.x;
  v.y = p.y;
  v.color = Color4B(color);
  vertices_.push_back(v);
  tintedDirty_ = true;
  return static_cast<std::uint16_t>(vertices_.size() - 1);
}

// Does not mark the tinted copy stale, which works because the callers add new vertices along with
// their triangles.
void DrawNode::addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void DrawNode::addLineQuad(const Vec2& from, const Vec2& to, float width, const Color4F& color) {
  const Vec2 d = to - from;
  // A line of no length has no direction to take a normal from, so it adds nothing.
  if (d.lengthSquared() <= 0.f || !reserve(4)) return;
  // The normal is the direction turned a quarter circle and scaled to half the width. From (0,0)
  // to (10,0) with width 2 it is (0,1), giving corners at y -1 and y 1.
  const Vec2 n = Vec2{-d.y, d.x}.getNormalized() * (width * 0.5f);
  const auto a = addVertex(from - n, color);
  const auto b = addVertex(to - n, color);
  const auto c = addVertex(from + n, color);
  const auto e = addVertex(to + n, color);
  addTriangle(a, b, c);
  addTriangle(c, b, e);
}

// The two points may be any opposite corners; swapping them only changes the winding of the fan.
void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  const Vec2 pts[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
  drawSolidPoly(pts, 4, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color,
                        float lineWidth) {
  const float w = lineWidth > 0.f ? lineWidth : lineWidth_;
  if (!reserve(8)) return;
  // A ring between the rectangle grown and shrunk by half the width: square corners, no
  // overlapping (double-blended) joints.
  const float x0 = std::fmin(origin.x, destination.x), x1 = std::fmax(origin.x, destination.x);
  const float y0 = std::fmin(origin.y, destination.y), y1 = std::fmax(origin.y, destination.y);
  const float h = w * 0.5f;
  // The inner edges stop at the middle when the line is wider than the rectangle. For x from 0 to
  // 4 and width 6, both inner edges land on 2 instead of crossing at 3 and 1, so the ring becomes
  // a filled rectangle from -3 to 7.
  const float ix0 = std::fmin(x0 + h, (x0 + x1) * 0.5f), ix1 = std::fmax(x1 - h, (x0 + x1) * 0.5f);
  const float iy0 = std::fmin(y0 + h, (y0 + y1) * 0.5f), iy1 = std::fmax(y1 - h, (y0 + y1) * 0.5f);
  const Vec2 outer[4] = {{x0 - h, y0 - h}, {x1 + h, y0 - h}, {x1 + h, y1 + h}, {x0 - h, y1 + h}};
  const Vec2 inner[4] = {{ix0, iy0}, {ix1, iy0}, {ix1, iy1}, {ix0, iy1}};
  std::uint16_t o[4], in[4];
  for (int i = 0; i < 4; ++i) o[i] = addVertex(outer[i], color);
  for (int i = 0; i < 4; ++i) in[i] = addVertex(inner[i], color);
  // Each side is two triangles between an outer edge and the inner edge facing it; the modulo
  // joins the last corner to the first.
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    addTriangle(o[i], o[j], in[i]);
    addTriangle(in[i], o[j], in[j]);
  }
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float lineWidth) {
  addLineQuad(from, to, lineWidth > 0.f ? lineWidth : lineWidth_, color);
}

// The quad and the two dots check for room separately. When both ends coincide the quad is left
// out and the dots still mark the point.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  if (radius <= 0.f) return;
  addLineQuad(from, to, radius * 2.f, color);
  drawDot(from, radius, color);
  drawDot(to, radius, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color, float lineWidth) {
  if (segments < 3 || radius <= 0.f) return;
  const float w = lineWidth > 0.f ? lineWidth : lineWidth_;
  if (!reserve(segments * 2)) return;
  // Clamping at 0 keeps the inner ring from coming out on the far side of the centre: radius 2
  // with width 6 gives radii 5 and 0, a full disc.
  const float outerR = radius + w * 0.5f, innerR = std::fmax(radius - w * 0.5f, 0.f);
  const auto first = static_cast<std::uint16_t>(vertices_.size());
  // Outer and inner vertices alternate, so segment i owns first + 2i and first + 2i + 1. The loop
  // below relies on this layout.
  for (unsigned int i = 0; i < segments; ++i) {
    const float a = angle + 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec2 dir{std::cos(a), std::sin(a)};
    addVertex(center + dir * outerR, color);
    addVertex(center + dir * innerR, color);
  }
  for (unsigned int i = 0; i < segments; ++i) {
    // The last segment wraps to the first pair of vertices, closing the ring without duplicating
    // them.
    const unsigned int j = (i + 1) % segments;
    const auto o0 = static_cast<std::uint16_t>(first + i * 2),
               i0 = static_cast<std::uint16_t>(o0 + 1);
    const auto o1 = static_cast<std::uint16_t>(first + j * 2),
               i1 = static_cast<std::uint16_t>(o1 + 1);
    addTriangle(o0, o1, i0);
    addTriangle(i0, o1, i1);
  }
  // The line runs to the middle of the outline. It needs four more vertices and checks for them
  // itself, so the ring can be present without it.
  if (drawLineToCenter)
    addLineQuad(center, center + Vec2{std::cos(angle), std::sin(angle)} * radius, w, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
  if (segments < 3 || radius <= 0.f || !reserve(segments + 1)) return;
  // The centre is added first, so rim vertex i sits at middle + 1 + i. With 12 segments the last
  // triangle joins middle + 12 back to middle + 1.
  const auto middle = addVertex(center, color);
  for (unsigned int i = 0; i < segments; ++i) {
    const float a = angle + 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    addVertex(center + Vec2{std::cos(a), std::sin(a)} * radius, color);
  }
  for (unsigned int i = 0; i < segments; ++i) {
    const auto a = static_cast<std::uint16_t>(middle + 1 + i);
    const auto b = static_cast<std::uint16_t>(middle + 1 + (i + 1) % segments);
    addTriangle(middle, a, b);
  }
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
  // Enough segments that the edge does not look faceted at the sizes the game uses.
  const auto segments = static_cast<unsigned int>(std::fmax(12.f, std::fmin(64.f, radius * 2.f)));
  drawSolidCircle(position, radius, 0.f, segments, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
  if (!reserve(3)) return;
  const auto a = addVertex(p1, color), b = addVertex(p2, color), c = addVertex(p3, color);
  addTriangle(a, b, c);
}

void DrawNode::drawSolidPoly(const Vec2* points, std::size_t count, const Color4F& color) {
  if (!points || count < 3 || !reserve(count)) return;
  const auto first = static_cast<std::uint16_t>(vertices_.size());
  for (std::size_t i = 0; i < count; ++i) addVertex(points[i], color);
  // The fan pivots on the first point and makes count - 2 triangles: five points give 0,1,2, then
  // 0,2,3, then 0,3,4.
  for (std::size_t i = 1; i + 1 < count; ++i)
    addTriangle(first, static_cast<std::uint16_t>(first + i),
                static_cast<std::uint16_t>(first + i + 1));
}

void DrawNode::drawPolygon(const Vec2* points, std::size_t count, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
  if (!points || count < 3) return;
  // The fill goes in before the border so that the border, centred on the edge, is drawn over it.
  // A fully transparent fill or border uses up no vertices.
  if (fillColor.a > 0.f) drawSolidPoly(points, count, fillColor);
  if (borderWidth > 0.f && borderColor.a > 0.f) {
    for (std::size_t i = 0; i < count; ++i)
      addLineQuad(points[i], points[(i + 1) % count], borderWidth, borderColor);
  }
}

void DrawNode::drawPoly(const Vec2* points, std::size_t count, bool closePolygon,
                        const Color4F& color) {
  if (!points || count < 2) return;
  for (std::size_t i = 0; i + 1 < count; ++i)
    addLineQuad(points[i], points[i + 1], lineWidth_, color);
  // With two points the closing line would only retrace the first one, so it takes at least three.
  if (closePolygon && count > 2) addLineQuad(points[count - 1], points[0], lineWidth_, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                              unsigned int segments, const Color4F& color) {
  if (segments == 0) return;
  std::vector<Vec2> pts;
  pts.reserve(segments + 1);
  // Both ends are included, so n segments need n + 1 points. The weights add up to 1: at t = 0.5
  // they are 0.25, 0.5 and 0.25, and at 0 and 1 the curve meets its end points.
  for (unsigned int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments), u = 1.f - t;
    pts.push_back(origin * (u * u) + control * (2.f * u * t) + destination * (t * t));
  }
  drawPoly(pts.data(), pts.size(), false, color);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                               const Vec2& destination, unsigned int segments,
                               const Color4F& color) {
  if (segments == 0) return;
  std::vector<Vec2> pts;
  pts.reserve(segments + 1);
  // As for the quadratic curve but with two control points: at t = 0.5 the weights are 0.125,
  // 0.375, 0.375 and 0.125.
  for (unsigned int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments), u = 1.f - t;
    pts.push_back(origin * (u * u * u) + control1 * (3.f * u * u * t) +
                  control2 * (3.f * u * t * t) + destination * (t * t * t));
  }
  drawPoly(pts.data(), pts.size(), false, color);
}

// Line width and blend function are settings, not geometry, and stay as they are.
void DrawNode::clear() {
  vertices_.clear();
  indices_.clear();
  tinted_.clear();
  tintedDirty_ = true;
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) {
  (void)flags;
  if (!renderer || indices_.empty()) return;
  const Color3B& tint = getDisplayedColor();
  const std::uint8_t opacity = getDisplayedOpacity();
  const Color4B tintKey{tint.r, tint.g, tint.b, opacity};
  if (tintedDirty_ || tintKey != lastTint_) {
    // Starts again from the straight colours each time; tinting the previous result would apply
    // tint and opacity twice.
    tinted_ = vertices_;
    for (auto& v : tinted_) {
      v.color = premultiplied(v.color, tint, opacity);
      // The new copy takes the texel used last time, so tintedTexel_ still describes its
      // coordinates and the check below can skip the rewrite.
      v.u = tintedTexel_.x;
      v.v = tintedTexel_.y;
    }
    lastTint_ = tintKey;
    tintedDirty_ = false;
  }
  RenderState state;
  state.blend = blend_;
  // After pictures of a texture page, the shapes take their colour from the page's white
  // patch (vertex colour times opaque white): the same pixels, and the batch goes on.
  Vec2 white;
  if (Texture2D* open = renderer->getOpenBatchTexture(); open && open->getWhiteTexel(white)) {
    state.texture = open;
    // The coordinates are rewritten only when the white patch lies elsewhere than last time.
    // tintedTexel_ must change together with them, or a later draw would sample the wrong texel.
    if (white != tintedTexel_) {
      for (auto& v : tinted_) {
        v.u = white.x;
        v.v = white.y;
      }
      tintedTexel_ = white;
    }
  }
  // The indices were made for vertices_, and fit tinted_ because it is a copy with the same order
  // and count.
  renderer->drawTriangles(state, tinted_.data(), tinted_.size(), indices_.data(), indices_.size(),
                          transform);
}

}  // namespace engine

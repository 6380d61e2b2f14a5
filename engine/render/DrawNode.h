#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace engine {

// Untextured shapes in the node's own space, kept until clear(). Colours are straight (not
// premultiplied) and are tinted by the node's displayed colour and opacity when drawn.
//
// Lines and outlines have a width in points (setLineWidth, default 1) centred on the path.
// Polygons are filled as fans: give them convex.
class DrawNode : public Node {
 public:
  DrawNode() = default;
  static DrawNode* create();
  bool init() override;

  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  // The outline, `lineWidth` wide (0 or less: the node's line width).
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color,
                float lineWidth = 0.f);
  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float lineWidth = 0.f);
  // A line `radius` × 2 wide with round ends.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  // An outline; `angle` (radians) turns where the segments start; `drawLineToCenter` adds a
  // radius line at that angle.
  void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter, const Color4F& color, float lineWidth = 0.f);
  void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                       const Color4F& color);
  void drawDot(const Vec2& position, float radius, const Color4F& color);
  void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
  // Filled with `fillColor`, and outlined `borderWidth` wide (0: no outline).
  void drawPolygon(const Vec2* points, std::size_t count, const Color4F& fillColor,
                   float borderWidth, const Color4F& borderColor);
  void drawSolidPoly(const Vec2* points, std::size_t count, const Color4F& color);
  // Line segments along the points, closed back to the first when asked.
  void drawPoly(const Vec2* points, std::size_t count, bool closePolygon, const Color4F& color);
  void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                      unsigned int segments, const Color4F& color);
  void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                       const Vec2& destination, unsigned int segments, const Color4F& color);
  void clear();

  void setLineWidth(float width) { lineWidth_ = width > 0.f ? width : 1.f; }
  float getLineWidth() const { return lineWidth_; }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  std::size_t getVertexCount() const { return vertices_.size(); }

  void draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) override;

 private:
  std::uint16_t addVertex(const Vec2& p, const Color4F& color);
  void addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
  // A quad from `from` to `to`, `width` wide.
  void addLineQuad(const Vec2& from, const Vec2& to, float width, const Color4F& color);
  // Room for `n` more vertices under the 16-bit index limit.
  bool reserve(std::size_t n) const;

  std::vector<Vertex> vertices_;  // straight colours
  std::vector<std::uint16_t> indices_;
  std::vector<Vertex> tinted_;  // premultiplied and tinted, rebuilt when stale
  // The white texel tinted_'s texture coordinates point at (a page's, when drawn after one).
  Vec2 tintedTexel_;
  bool tintedDirty_ = true;
  Color4B lastTint_;
  float lineWidth_ = 1.f;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine

#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// 2D affine transform: | a c tx |
//                      | b d ty |
// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
  float tx = 0.f, ty = 0.f;

  constexpr AffineTransform() = default;
  constexpr AffineTransform(float a_, float b_, float c_, float d_, float tx_, float ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Counter-clockwise by radians.
  static AffineTransform rotation(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }

  constexpr Vec2 apply(const Vec2& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  // Applies only the linear part (for directions and sizes).
  constexpr Vec2 applyToVector(const Vec2& v) const {
    return {a * v.x + c * v.y, b * v.x + d * v.y};
  }
  // Bounding box of the transformed rectangle.
  Rect apply(const Rect& r) const {
    Vec2 p0 = apply(Vec2{r.getMinX(), r.getMinY()});
    Vec2 p1 = apply(Vec2{r.getMaxX(), r.getMinY()});
    Vec2 p2 = apply(Vec2{r.getMinX(), r.getMaxY()});
    Vec2 p3 = apply(Vec2{r.getMaxX(), r.getMaxY()});
    float x0 = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
    float x1 = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
    float y0 = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
    float y1 = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // (this * o) applies o first, then this.
  constexpr AffineTransform operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr bool operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }

  constexpr float determinant() const { return a * d - b * c; }
  // The inverse; identity when the transform is singular (a node scaled to zero).
  AffineTransform inverted() const {
    float det = determinant();
    if (det == 0.f) return {};
    float inv = 1.f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }

  static const AffineTransform IDENTITY;
};
inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine

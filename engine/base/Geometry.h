/*
 * Float value types for 2D layout: a vector that also serves as a point, a size, and a rectangle
 * built from one of each. Operations return new values, apart from the vector's compound
 * assignments. Rectangle queries work on minimum and maximum edges derived from origin and size,
 * so they expect sizes that are not negative. Y grows upwards throughout, which fixes the meaning
 * of the top anchors and of counter-clockwise.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // The compound forms build the whole result before assigning, so a vector may safely be its own
  // operand, as in v -= v.
  Vec2& operator+=(const Vec2& o) { return *this = *this + o; }
  Vec2& operator-=(const Vec2& o) { return *this = *this - o; }
  Vec2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison; use fuzzyEquals for computed coordinates, which may differ by rounding.
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  float length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing lengths; compare with a squared limit, 25 for a
  // length of 5.
  constexpr float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // Positive when o lies counter-clockwise from this vector: (1, 0) with (0, 1) gives 1, the
  // reverse gives -1.
  constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  Vec2 getNormalized() const {
    float l = length();
    // A zero vector has no direction and stays zero, which avoids dividing by zero.
    return l > 0.f ? *this / l : Vec2{};
  }
  // Angle of the vector from the x axis, radians.
  float getAngle() const { return std::atan2(y, x); }
  // Rotated counter-clockwise by angle radians around pivot.
  Vec2 rotateByAngle(const Vec2& pivot, float angle) const {
    // Works on the offset from the pivot, then adds the pivot back: (2, 1) turned a quarter around
    // (1, 1) has offset (1, 0), which becomes (0, 1), giving about (1, 2).
    Vec2 d = *this - pivot;
    float c = std::cos(angle), s = std::sin(angle);
    return pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
  // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 1.5 overshoots to (15, 30).
  constexpr Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
  // Each axis is checked on its own, limit included, so with tolerance 1 (0, 0) matches (1, 1)
  // although they are about 1.41 apart.
  bool fuzzyEquals(const Vec2& o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
  }

  static const Vec2 ZERO;
  static const Vec2 ANCHOR_MIDDLE;
  static const Vec2 ANCHOR_BOTTOM_LEFT;
  static const Vec2 ANCHOR_TOP_LEFT;
  static const Vec2 ANCHOR_BOTTOM_RIGHT;
  static const Vec2 ANCHOR_TOP_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_LEFT;
  static const Vec2 ANCHOR_MIDDLE_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_TOP;
  static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};
// Anchors are fractions of a width and height: x runs from 0 at the left to 1 at the right, y from
// 0 at the bottom to 1 at the top.
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.f, 1.f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.f, 0.f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.f, 1.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.f};

struct Size {
  float width = 0.f;
  float height = 0.f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  // Explicit both ways, so a point is not passed as a size by accident.
  constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  constexpr explicit operator Vec2() const { return {width, height}; }
  // One side at zero or below is enough: 5 by 0 is empty.
  constexpr bool isEmpty() const { return width <= 0.f || height <= 0.f; }

  static const Size ZERO;
};
inline constexpr Size Size::ZERO{0.f, 0.f};

// Axis-aligned rectangle: origin is the bottom-left corner (y grows upwards).
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  // A negative width would put this edge left of getMinX, and containsPoint would then hold for no
  // point.
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr Vec2 getCenter() const { return {getMidX(), getMidY()}; }

  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

  // Points on the edges are inside.
  constexpr bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Rectangles that only touch along an edge or a corner intersect.
  constexpr bool intersectsRect(const Rect& r) const {
    // Two rectangles are apart when one ends strictly before the other begins on either axis;
    // anything else intersects.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  // The overlapping area; an empty rectangle at the origin when there is none.
  Rect intersection(const Rect& r) const {
    if (!intersectsRect(r)) return {};
    float x0 = std::fmax(getMinX(), r.getMinX()), y0 = std::fmax(getMinY(), r.getMinY());
    float x1 = std::fmin(getMaxX(), r.getMaxX()), y1 = std::fmin(getMaxY(), r.getMaxY());
    // Touching rectangles give a flat result that keeps its place: (0, 0, 2, 2) and (2, 0, 2, 2)
    // give (2, 0, 0, 2).
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The smallest rectangle holding both.
  Rect unionWithRect(const Rect& r) const {
    // An empty rectangle still counts through its position: (5, 5, 1, 1) joined with ZERO gives
    // (0, 0, 6, 6). Start a running union from the first real rectangle, not from ZERO.
    float x0 = std::fmin(getMinX(), r.getMinX()), y0 = std::fmin(getMinY(), r.getMinY());
    float x1 = std::fmax(getMaxX(), r.getMaxX()), y1 = std::fmax(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
  }

  static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};

}  // namespace engine

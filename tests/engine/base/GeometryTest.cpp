/*
 * Pins down rectangles, affine transforms and the Value variant with small worked numbers; the
 * tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {
namespace {

TEST(Rect, EdgesCountAsInsideAndTouchingRectsIntersect) {
  Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.containsPoint({10, 20}));
  EXPECT_TRUE(r.containsPoint({40, 60}));
  EXPECT_FALSE(r.containsPoint({40.01f, 60}));
  EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // corner contact
  EXPECT_FALSE(r.intersectsRect(Rect(40.5f, 20, 5, 5)));
  // r spans x 10 to 40 and y 20 to 60, so a square starting at (30, 50) overlaps it by 10 each
  // way.
  EXPECT_EQ(r.intersection(Rect(30, 50, 100, 100)), Rect(30, 50, 10, 10));
  EXPECT_EQ(r.unionWithRect(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));
}

TEST(AffineTransform, ComposesRightToLeftAndInverts) {
  auto t = AffineTransform::translation(5, 7) * AffineTransform::scaling(2, 3);
  // The right factor applies first: (1, 1) scales to (2, 3), then moves to (7, 10). The other
  // order would give (12, 24).
  EXPECT_EQ(t.apply(Vec2{1, 1}), Vec2(7, 10));
  Vec2 back = t.inverted().apply(Vec2{7, 10});
  EXPECT_TRUE(back.fuzzyEquals({1, 1}, 1e-5f));
  auto r = AffineTransform::rotation(static_cast<float>(M_PI / 2));
  EXPECT_TRUE(r.apply(Vec2{1, 0}).fuzzyEquals({0, 1}, 1e-6f));
  // A scale of zero has no inverse; identity comes back instead.
  EXPECT_EQ(AffineTransform::scaling(0, 0).inverted(), AffineTransform::IDENTITY);
}

TEST(Value, ConvertsScalarsAndDeepCopiesContainers) {
  EXPECT_EQ(Value("42abc").asInt(), 42);
  EXPECT_FLOAT_EQ(Value(3).asFloat(), 3.f);
  EXPECT_EQ(Value(true).asString(), "true");
  EXPECT_EQ(Value(std::uint8_t{200}).asInt(), 200);
  EXPECT_FALSE(Value("0").asBool());

  ValueMap inner{{"k", Value(1)}};
  Value a(ValueVector{Value(inner), Value("x")});
  Value b = a;
  // Writes two levels down in b; storage shared between the copies would show the 2 in a as well.
  b.asValueVector()[0].asValueMap()["k"] = Value(2);
  EXPECT_EQ(a.asValueVector()[0].asValueMap().at("k").asInt(), 1);
  EXPECT_NE(a, b);
  ValueMapIntKey byId{{7, Value(1.5)}};
  EXPECT_EQ(Value(byId).asIntKeyMap().at(7).asDouble(), 1.5);
  EXPECT_EQ(Value(ValueMap{}).asInt(), 0);
}

}  // namespace
}  // namespace engine

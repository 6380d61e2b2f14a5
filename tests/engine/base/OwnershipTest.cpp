/*
 * Follows reference counts through the autorelease pools, RefPtr and Vector, then checks
 * rectangles, colours and Value conversions against tables of cases. The ownership tests create
 * Tracked objects whose destructor raises a counter in the test, so both a premature delete and a
 * leak show as a wrong number at a known line. A new object starts with one reference, which the
 * test must release itself or hand to a pool.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"

namespace engine {
namespace {

// Counts its own destruction; may autorelease another object while it dies.
struct Tracked : Ref {
  // The counter is only borrowed and has to outlive the object, so tests declare it before any
  // pool or container.
  explicit Tracked(int* deaths, Ref* autoreleaseOnDeath = nullptr)
      : deaths_(deaths), onDeath_(autoreleaseOnDeath) {}
  ~Tracked() override {
    ++*deaths_;
    // Runs in the middle of a pool's clear(), which is the moment the first test is after.
    if (onDeath_) onDeath_->autorelease();
  }
  int* deaths_;
  Ref* onDeath_;
};

TEST(AutoreleasePool, ObjectAutoreleasedWhileClearingWaitsForTheNextClear) {
  int deaths = 0;
  AutoreleasePool pool;
  auto* late = new Tracked(&deaths);
  (new Tracked(&deaths, late))->autorelease();
  // Releases the outer object, whose destructor puts late into this same pool while it is being
  // emptied. late must neither be lost nor released in this pass.
  pool.clear();
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(pool.contains(late));
  pool.clear();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(pool.size(), 0u);
}

TEST(AutoreleasePool, InnerPoolCollectsUntilItEnds) {
  int deaths = 0;
  AutoreleasePool outer;
  auto* kept = new Tracked(&deaths);
  {
    // Pools stack: the newest one becomes current and receives what is autoreleased until its
    // scope ends.
    AutoreleasePool inner;
    EXPECT_EQ(PoolManager::getInstance().currentPool(), &inner);
    kept->autorelease();
    EXPECT_FALSE(outer.contains(kept));
    // Makes the count 2, so the release by the ending inner pool leaves 1 and the object survives.
    kept->retain();
  }
  EXPECT_EQ(PoolManager::getInstance().currentPool(), &outer);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(deaths, 1);
}

// Handing a container or pointer the object it already holds must not free it on the way.
TEST(RefPtr, SelfAssignmentKeepsTheObject) {
  int deaths = 0;
  RefPtr<Tracked> p(new Tracked(&deaths));
  p->release();  // p holds the only reference now
  Tracked* raw = p.get();
  // Releasing the old pointer before retaining the new one would drop the count to 0 here and
  // delete the object being assigned.
  p = raw;
  auto& alias = p;
  p = alias;
  // A self-move must not end with p emptied or the count changed.
  p = std::move(alias);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(p->getReferenceCount(), 1u);
  p = nullptr;
  EXPECT_EQ(deaths, 1);
}

TEST(Vector, RetainsWhatItHoldsThroughEveryChange) {
  int deaths = 0;
  auto* a = new Tracked(&deaths);
  auto* b = new Tracked(&deaths);
  {
    Vector<Tracked*> list;
    list.pushBack(a);
    list.insert(0, b);
    // b went in at the front and pushed a from index 0 to 1.
    EXPECT_EQ(list.getIndex(a), 1);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // Replacing an element with itself while the vector holds the only reference.
    a->release();
    list.replace(1, a);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->getReferenceCount(), 1u);

    Vector<Tracked*> copy(list);
    // One reference each for the test, list and copy.
    EXPECT_EQ(b->getReferenceCount(), 3u);
    // A move hands the references over: the count stays at 3 and the source ends up empty.
    Vector<Tracked*> moved(std::move(copy));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(b->getReferenceCount(), 3u);
    moved = moved;
    EXPECT_EQ(b->getReferenceCount(), 3u);
    moved.clear();
    EXPECT_EQ(b->getReferenceCount(), 2u);

    // The order is b, a, so the last element is a, which only list still holds.
    list.popBack();  // a's last reference
    EXPECT_EQ(deaths, 1);
    list.eraseObject(b);
    EXPECT_EQ(b->getReferenceCount(), 1u);
  }
  b->release();
  EXPECT_EQ(deaths, 2);
}

// The name doubles as the test's suffix, so it must be unique and made of characters valid in an
// identifier.
struct RectCase {
  const char* name;
  Rect a, b;
  bool intersects;
  Rect intersection;
  Rect unionRect;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectPairs : public testing::TestWithParam<RectCase> {};

TEST_P(RectPairs, IntersectionAndUnion) {
  const RectCase& c = GetParam();
  // Asked both ways round, since the answer must not depend on which rectangle is the receiver.
  // Touching edges count as intersecting even though the shared area is empty: the SharedEdge case
  // yields width 0 and height 5.
  EXPECT_EQ(c.a.intersectsRect(c.b), c.intersects);
  EXPECT_EQ(c.b.intersectsRect(c.a), c.intersects);
  EXPECT_EQ(c.a.intersection(c.b), c.intersection);
  EXPECT_EQ(c.a.unionWithRect(c.b), c.unionRect);
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, RectPairs,
    testing::Values(
        RectCase{"Overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}, {0, 0, 15, 15}},
        RectCase{"Contained", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}, {0, 0, 10, 10}},
        RectCase{"SharedEdge", {0, 0, 10, 10}, {10, 2, 5, 5}, true, {10, 2, 0, 5}, {0, 0, 15, 10}},
        RectCase{"Apart", {0, 0, 10, 10}, {20, 20, 1, 1}, false, {}, {0, 0, 21, 21}},
        RectCase{"NegativeSpace",
                 {-10, -10, 5, 5},
                 {-7, -20, 2, 30},
                 true,
                 {-7, -10, 2, 5},
                 {-10, -20, 5, 30}}),
    [](const auto& info) { return info.param.name; });

TEST(Color, FloatToByteRoundsAndClamps) {
  // 0.5 * 255 is 127.5 and rounds up to 128; 1.2 and -0.1 are held to 255 and 0.
  EXPECT_EQ(Color4B(Color4F(0.5f, 1.2f, -0.1f, 1.f)), (Color4B{128, 255, 0, 255}));
  // Bytes must survive the trip through float unchanged, which plain truncation could not promise.
  EXPECT_EQ(Color4B(Color4F(Color4B{12, 34, 56, 78})), (Color4B{12, 34, 56, 78}));
  EXPECT_EQ(Color3B(Color4B{1, 2, 3, 4}), (Color3B{1, 2, 3}));
  EXPECT_EQ(Color4B(Color3B::ORANGE, 9).a, 9);
}

// Fractions are cut off for asInt(), so 2.75 gives 2, and strings are read up to the first
// character that does not fit, so "12.5px" gives 12 and 12.5. Containers convert to zero and false
// even when they hold elements.
TEST(Value, TypesAndNumericConversions) {
  struct Case {
    Value value;
    Value::Type type;
    int asInt;
    double asDouble;
    bool asBool;
  };
  const std::vector<Case> cases = {
      {Value(), Value::Type::NONE, 0, 0.0, false},
      {Value(std::uint8_t{7}), Value::Type::BYTE, 7, 7.0, true},
      {Value(-3), Value::Type::INTEGER, -3, -3.0, true},
      {Value(4u), Value::Type::UNSIGNED, 4, 4.0, true},
      {Value(2.75f), Value::Type::FLOAT, 2, 2.75, true},
      {Value(0.0), Value::Type::DOUBLE, 0, 0.0, false},
      {Value(true), Value::Type::BOOLEAN, 1, 1.0, true},
      {Value("12.5px"), Value::Type::STRING, 12, 12.5, true},
      {Value(ValueVector{Value(1)}), Value::Type::VECTOR, 0, 0.0, false},
      {Value(ValueMapIntKey{{1, Value(2)}}), Value::Type::INT_KEY_MAP, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    // Adds the type's number to a failure message, as the loop's assertions share the same lines.
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(c.value.getType(), c.type);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
  }
  EXPECT_TRUE(Value(1.5f).isNumber());
  EXPECT_FALSE(Value("1").isNumber());
  EXPECT_TRUE(Value::Null.isNull());
}

}  // namespace
}  // namespace engine

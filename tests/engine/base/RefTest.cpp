/*
 * Covers the basic reference-counting contract with a probe that sets a flag when it is deleted:
 * pools release what was autoreleased, and RefPtr and Vector own a reference to what they hold.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace engine {
namespace {

struct Probe : Ref {
  explicit Probe(bool* deleted) : deleted_(deleted) {}
  ~Probe() override { *deleted_ = true; }
  bool* deleted_;
};

TEST(Ref, AutoreleasedObjectDiesWhenPoolClearsUnlessRetained) {
  bool keptDeleted = false, droppedDeleted = false;
  Probe* kept = new Probe(&keptDeleted);
  Probe* dropped = new Probe(&droppedDeleted);
  {
    AutoreleasePool pool;
    kept->autorelease();
    dropped->autorelease();
    // autorelease() leaves the count at 1 and only promises a later release, so this makes it 2
    // and the pool's end brings it back to 1.
    kept->retain();
    EXPECT_EQ(kept->getReferenceCount(), 2u);
  }
  EXPECT_TRUE(droppedDeleted);
  EXPECT_FALSE(keptDeleted);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_TRUE(keptDeleted);
}

TEST(Ref, RefPtrAndVectorRetainWhatTheyHold) {
  bool deleted = false;
  auto* probe = new Probe(&deleted);
  {
    RefPtr<Probe> a(probe);
    Vector<Probe*> list{probe, probe};
    // One for the test, one for a and two for the list, which retains a duplicate once per slot.
    EXPECT_EQ(probe->getReferenceCount(), 4u);
    RefPtr<Probe> b = std::move(a);
    EXPECT_EQ(probe->getReferenceCount(), 4u);
    // Only one of the two entries goes, so the count falls by 1.
    list.eraseObject(probe);
    EXPECT_EQ(probe->getReferenceCount(), 3u);
    Vector<Probe*> copy = list;
    EXPECT_EQ(probe->getReferenceCount(), 4u);
  }
  EXPECT_EQ(probe->getReferenceCount(), 1u);
  probe->release();
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace engine

/*
 * Counts references per object and, in one atomic counter, the objects alive in the whole process.
 */
#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
std::atomic<long> gLiveRefs{0};
}

long liveRefCount() { return gLiveRefs.load(); }

Ref::Ref() { gLiveRefs.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { gLiveRefs.fetch_sub(1, std::memory_order_relaxed); }

void Ref::retain() {
  assert(referenceCount_ > 0 && "retain of a released object");
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release of a released object");
  // The object may be gone after this line, so nothing here may touch a member afterwards.
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  // No retain here: the caller's own reference passes to the pool.
  PoolManager::getInstance().currentPool()->addObject(this);
  return this;
}

}  // namespace engine

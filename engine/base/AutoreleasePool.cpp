#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool::AutoreleasePool() { PoolManager::getInstance().push(this); }

AutoreleasePool::~AutoreleasePool() {
  if (detached_) return;
  clear();
  PoolManager::getInstance().pop(this);
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
  assert(!clearing_ && "nested clear of one autorelease pool");
  clearing_ = true;
  // Swap first: releasing may delete objects whose destructors autorelease others.
  std::vector<Ref*> released;
  released.swap(objects_);
  for (Ref* object : released) object->release();
  clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

PoolManager& PoolManager::getInstance() {
  static PoolManager manager;
  return manager;
}

PoolManager::PoolManager() { pools_.reserve(8); }

PoolManager::~PoolManager() {
  // Static destruction: releasing what is still pending could reach singletons that are
  // already gone, so the base pool is freed without draining it. Anything still in it was
  // never released by its owner, and leak checkers rightly report it.
  if (base_) {
    base_->detached_ = true;
    delete base_;
  }
}

AutoreleasePool* PoolManager::currentPool() {
  // The base pool is created on first use and lives as long as the process.
  if (pools_.empty()) {
    AutoreleasePool* pool = new AutoreleasePool();
    if (!base_) base_ = pool;
  }
  return pools_.back();
}

void PoolManager::pop(AutoreleasePool* pool) {
  assert(!pools_.empty() && pools_.back() == pool && "autorelease pools must nest");
  (void)pool;
  pools_.pop_back();
}

bool PoolManager::isObjectInPools(const Ref* object) const {
  return std::any_of(pools_.begin(), pools_.end(),
                     [object](const AutoreleasePool* p) { return p->contains(object); });
}

}  // namespace engine

#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds references handed over by Ref::autorelease() until clear() drops them.
// The Director clears the pool at the end of every frame. Pools nest: a pool created on the
// stack becomes the current one until it is destroyed.
class AutoreleasePool {
 public:
  AutoreleasePool();
  ~AutoreleasePool();
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  void addObject(Ref* object);
  // Releases every object added so far. Objects autoreleased while clearing land in the pool
  // again and are released by the next clear.
  void clear();
  bool contains(const Ref* object) const;
  std::size_t size() const { return objects_.size(); }

 private:
  friend class PoolManager;
  std::vector<Ref*> objects_;
  bool clearing_ = false;
  // The process-wide base pool is freed by the manager at exit without touching the stack.
  bool detached_ = false;
};

class PoolManager {
 public:
  static PoolManager& getInstance();
  AutoreleasePool* currentPool();
  bool isObjectInPools(const Ref* object) const;

 private:
  friend class AutoreleasePool;
  PoolManager();
  ~PoolManager();
  void push(AutoreleasePool* pool) { pools_.push_back(pool); }
  void pop(AutoreleasePool* pool);
  std::vector<AutoreleasePool*> pools_;
  AutoreleasePool* base_ = nullptr;
};

}  // namespace engine

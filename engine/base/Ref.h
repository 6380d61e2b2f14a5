#pragma once

namespace engine {

// Intrusive reference count shared by nodes, actions, listeners and managers.
//
// An object starts with a count of one, owned by whoever called `new`. `create()` functions
// hand that reference to the current autorelease pool, which drops it at the end of the frame;
// whoever wants the object to live longer retains it (parents retain children, RefPtr retains).
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Drops one reference; deletes the object when none is left.
  void release();
  // Hands one reference to the current autorelease pool. Returns this for chaining.
  Ref* autorelease();
  unsigned int getReferenceCount() const { return referenceCount_; }

 protected:
  Ref();

 private:
  unsigned int referenceCount_ = 1;
};

// Number of Ref objects alive in the process; tests use it to prove nothing leaked.
long liveRefCount();

}  // namespace engine

#pragma once

#include <utility>

namespace engine {

// The one way to make a reference-counted object: construct it, run `init(args...)`, and hand
// the caller's reference to the autorelease pool; when init fails the object is released
// (never deleted directly) and null comes back. Every `T::create` is a one-line call of this.
// `T` needs an accessible default constructor and an `init` taking `args`.
template <typename T, typename... Args>
T* createRef(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine

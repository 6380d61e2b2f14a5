#pragma once

namespace engine::detail {

// The create() pattern: runs `init` on a freshly made object and hands it to the autorelease
// pool, or releases it and returns null when init fails.
template <typename T, typename Init>
T* autoreleaseIfInitialised(T* object, Init&& init) {
  if (!init(object)) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine::detail

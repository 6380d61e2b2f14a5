#pragma once

#include <utility>

namespace engine::ui::detail {

// The create() pattern for a node the class has just made with `new`: init with the
// arguments and autorelease; null (and nothing leaked) when init refuses them.
template <typename T, typename... Args>
T* initAndAutorelease(T* node, Args&&... args) {
  if (!node->init(std::forward<Args>(args)...)) {
    node->release();
    return nullptr;
  }
  node->autorelease();
  return node;
}

}  // namespace engine::ui::detail

#pragma once

#include <utility>

namespace engine::detail {

// The create() pattern for actions: construct, init with the arguments, autorelease; null (and
// nothing leaked) when init refuses them.
template <typename T, typename... Args>
T* createAction(Args&&... args) {
  T* action = new T();
  if (action->init(std::forward<Args>(args)...)) {
    action->autorelease();
    return action;
  }
  delete action;
  return nullptr;
}

}  // namespace engine::detail

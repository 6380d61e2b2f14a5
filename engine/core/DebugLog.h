#pragma once

#include <cstdio>

namespace engine::detail {

// Misuse that the engine survives (returns the safe value) but that the caller should fix.
// Debug builds say so on stderr; release builds stay silent.
inline void debugWarn(const char* message) {
#ifndef NDEBUG
  std::fprintf(stderr, "engine: %s\n", message);
#else
  (void)message;
#endif
}

}  // namespace engine::detail

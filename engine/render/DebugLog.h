#pragma once

#include <cstdio>

// Debug builds say what went wrong and how to fix it; release builds stay silent (the game
// reports nothing of its own).
#ifndef NDEBUG
#define ENGINE_RENDER_DEBUG_LOG(...)          \
  do {                                        \
    std::fprintf(stderr, "[engine/render] "); \
    std::fprintf(stderr, __VA_ARGS__);        \
    std::fputc('\n', stderr);                 \
  } while (0)
#else
#define ENGINE_RENDER_DEBUG_LOG(...) \
  do {                               \
  } while (0)
#endif

#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace assetgen {

// Progress lines of the generator on standard output (the build shows them), one lock so lines
// from worker threads never interleave.
inline std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

template <typename... Args>
void progress(const char* format, Args... args) {
  std::lock_guard lock(logMutex());
  std::printf("assetgen: ");
  if constexpr (sizeof...(Args) == 0) {
    std::fputs(format, stdout);
  } else {
    std::printf(format, args...);
  }
  std::printf("\n");
  std::fflush(stdout);
}

template <typename... Args>
void failure(const char* format, Args... args) {
  std::lock_guard lock(logMutex());
  std::fprintf(stderr, "assetgen: error: ");
  if constexpr (sizeof...(Args) == 0) {
    std::fputs(format, stderr);
  } else {
    std::fprintf(stderr, format, args...);
  }
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
}

}  // namespace assetgen

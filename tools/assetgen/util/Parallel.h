#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace assetgen {

// Runs body(i) for i in [0, count) on all cores. Each index runs exactly once; the order is
// not defined, so bodies must only write their own outputs.
inline void parallelFor(size_t count, const std::function<void(size_t)>& body) {
  size_t workers = std::max(1u, std::thread::hardware_concurrency());
  workers = std::min(workers, count);
  if (workers <= 1) {
    for (size_t i = 0; i < count; ++i) body(i);
    return;
  }
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      for (size_t i = next++; i < count; i = next++) body(i);
    });
  }
  for (auto& t : threads) t.join();
}

}  // namespace assetgen

// The game flushes the key/value store after every setting it changes; this measures what one
// such change costs (a synced WAL commit), and what reads cost (served from memory).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

class ScratchStore {
 public:
  ScratchStore() {
    char pattern[] = "/tmp/tessaroam-bench-kv-XXXXXX";
    dir_ = ::mkdtemp(pattern) ? pattern : "";
    store_ = std::make_unique<engine::KeyValueStore>(dir_ + "/UserDefault.sqlite");
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  engine::KeyValueStore& operator*() { return *store_; }

 private:
  std::string dir_;
  std::unique_ptr<engine::KeyValueStore> store_;
};

void SetAndFlushBool(benchmark::State& state) {
  ScratchStore store;
  bool value = false;
  for (auto _ : state) {
    (*store).setBoolForKey("QUILLOX_EFFECT_MUTE", value = !value);
    if (!(*store).flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(SetAndFlushBool)->Unit(benchmark::kMicrosecond);

// The progress record: the whole encrypted list rewritten at every change.
void SetAndFlushProgress(benchmark::State& state) {
  ScratchStore store;
  std::string record(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    record[0] = record[0] == 'x' ? 'y' : 'x';
    (*store).setStringForKey("USER_PUZZLE", record);
    if (!(*store).flush()) state.SkipWithError("flush failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SetAndFlushProgress)->Arg(4 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

void GetInteger(benchmark::State& state) {
  ScratchStore store;
  (*store).setIntegerForKey("QUILLOX_RUN_COUNT", 42);
  (*store).flush();
  for (auto _ : state) benchmark::DoNotOptimize((*store).getIntegerForKey("QUILLOX_RUN_COUNT"));
}
BENCHMARK(GetInteger);

}  // namespace

BENCHMARK_MAIN();

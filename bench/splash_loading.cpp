// What the splash scene's loading costs the main thread: the game configuration, the puzzle
// database and the player's progress for 40 puzzles, and the background loads started (the two
// map pictures first: they decode on the loader's thread while the logo plays); how long after
// the start those two are in (they must be long before the 3.5 s logo ends); the longest turn
// of the main-thread queue while the rest lands (the map's pages are packed in one); and what one
// progress save costs (the whole list re-encrypted and flushed), which happens after every clear
// and every unlock video.
//
// The content is made here (the same shapes as the generated content: two 1024 × 1024 map
// pictures, 40 map thumbnails of 120 × 120, encrypted JSON), in a scratch directory. Textures
// are decoded but not uploaded: no graphics device is current.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameConstants.h"
#include "data/ContentManager.h"
#include "data/ContentResourceHelper.h"
#include "data/DataEncryptionKey.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/PatchManager.h"
#include "data/QXSecurity.h"
#include "data/User.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/CoverageMap.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePageGroup.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "host/desktop/SecurityHost.h"
#include "quillox/plugins/PluginBridge.h"

namespace {

constexpr int PUZZLE_COUNT = 40;

// A picture that compresses about as well as the painted map (some 270 KB for 1024 × 1024):
// smooth gradients and patches, with a little grain.
bool writePicture(const std::filesystem::path& path, int w, int h, std::uint32_t seed) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  std::uint32_t state = seed * 2654435761u + 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      const int grain = (state >> 24) < 40 ? static_cast<int>(state >> 30) : 0;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / w + grain);
      p[1] = static_cast<std::uint8_t>(y * 255 / h + ((x / 37 + y / 53) % 5) * 9);
      p[2] = static_cast<std::uint8_t>(((x / 64 + y / 64) & 1) * 90 + grain);
      p[3] = 255;
    }
  std::filesystem::create_directories(path.parent_path());
  engine::Image image;
  return image.initWithRawData(pixels.data(), w, h, false) && image.saveToFile(path.string());
}

void writeText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string encrypt(const std::string& plain) {
  return QXSecurity::encryptAES256(plain, DATA_ENCRYPTION_KEY);
}

std::string puzzleId(int i) {
  char id[16];
  std::snprintf(id, sizeof id, "p%02d", i);
  return id;
}

// A device in a scratch directory with the packaged content of a 40-puzzle game.
class Device {
 public:
  Device() {
    char pattern[] = "/tmp/tessaroam-bench-splash-XXXXXX";
    root_ = ::mkdtemp(pattern) ? pattern : "";
    quillox::PluginBridge::getInstance().registerHost(
        quillox::plugin_class::SECURITY, std::make_shared<host::desktop::SecurityHost>());
    const auto resources = root_ / "resources";
    std::filesystem::create_directories(root_ / "writable");
    auto* fs = engine::FileSystem::getInstance();
    fs->setSearchPaths({resources.string() + "/"});
    fs->setWritablePath((root_ / "writable").string());
    engine::KeyValueStore::setInstancePath((root_ / "writable" / "UserDefault.sqlite").string());

    writeText(resources / GAME_CONFIG_PATH,
              encrypt(R"({"android":{"store":"https://example.com/store",)"
                      R"("more_games":"https://example.com/more"},"world_map_width":4096,)"
                      R"("world_map_height":3072,"puzzle_map_content_width":640,)"
                      R"("puzzle_map_content_height":960})"));
    std::string puzzles = "[";
    for (int i = 1; i <= PUZZLE_COUNT; ++i) {
      const int type = i % 10 == 0 ? 2 : (i % 4 == 0 ? 1 : 0);
      // Built with a stream: a long chain of string additions trips a false -Wrestrict
      // warning in GCC 12 at -O3.
      std::ostringstream record;
      record << (i > 1 ? "," : "") << R"({"puzzle_id":")" << puzzleId(i)
             << R"(","puzzle_name":"Puzzle )" << i << R"(","sub_title":"Island","world_map_type":)"
             << type << R"(,"world_map_pos_x":)" << 100 * i << R"(,"world_map_pos_y":)" << 50 * i
             << R"(,"puzzle_map_rows":4,"puzzle_map_columns":6,"unlock_cost":3,)"
             << R"("tile_groups":[[1,2],[7,8,9]]})";
      puzzles += record.str();
      writePicture(
          resources / ("content/puzzle/" + puzzleId(i) + "/" + puzzleId(i) + "_world_map.png"), 120,
          120, static_cast<std::uint32_t>(i));
    }
    writeText(resources / DIR_CONTENT_DATA / "puzzle.json", encrypt(puzzles + "]"));
    writeText(resources / DIR_CONTENT_DATA / "world_map_deco.json",
              R"({"cloud_position_y":[300,800,1500,2200],"wave_position":[[10,20],[400,900]]})");
    const auto map = resources / DIR_CONTENT_WORLD_MAP;
    writePicture(map / "main_map.png", 1024, 1024, 101);
    writePicture(map / "main_map_wave.png", 1024, 1024, 102);
    writePicture(map / "coming_soon.png", 256, 128, 103);
    writePicture(map / "wave.png", 256, 64, 104);
    writePicture(map / "cloud.png", 512, 256, 105);
  }

  ~Device() {
    forgetLoad();
    engine::TextureCache::destroyInstance();
    engine::Director::destroyInstance();
    PatchManager::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    quillox::PluginBridge::getInstance().reset();
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

  // Lets the background loads land, then forgets everything the splash loaded.
  void forgetLoad() {
    auto* cache = engine::TextureCache::getInstance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (cache->getPendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      engine::Director::getInstance()->getMainThreadQueue().runPending();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    cache->removeAllTextures();
    User::destroyInstance();
    ContentManager::destroyInstance();
    Database::destroyInstance();
    ContentResourceHelper::destroyInstance();
    GameConfiguration::destroyInstance();
  }

 private:
  std::filesystem::path root_;
  engine::AutoreleasePool pool_;
};

constexpr double LOADING_LIMIT_MS = 10.0;

// What the splash's login does, in its order. Arg 1: the player's first start (the progress is
// built and written); arg 0: a returning player (40 stored statuses read back). Timed: the main
// thread's share. Counters: that share against the 10 ms limit, and the milliseconds until the
// map pictures were delivered (loader thread and main-thread hand-over included).
void SplashLoading(benchmark::State& state) {
  Device device;
  const bool firstStart = state.range(0) == 1;
  PatchManager::getInstance()->init();
  auto* cache = engine::TextureCache::getInstance();
  double mainMs = 0.0, mapReadyMs = 0.0, longestTurnMs = 0.0, packedPictures = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bool mapIn = false;
    std::chrono::steady_clock::time_point mapAt;
    PatchManager::getInstance()->patch();
    ContentManager::getInstance()->init();
    User::getInstance()->init();
    ContentResourceHelper::preload([&] {
      mapIn = true;
      mapAt = std::chrono::steady_clock::now();
    });
    const auto loaded = std::chrono::steady_clock::now();
    state.PauseTiming();
    mainMs += std::chrono::duration<double, std::milli>(loaded - start).count();
    const auto deadline = loaded + std::chrono::seconds(10);
    while (!mapIn && std::chrono::steady_clock::now() < deadline) {
      engine::Director::getInstance()->getMainThreadQueue().runPending();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    mapReadyMs += std::chrono::duration<double, std::milli>(mapAt - start).count();
    // The rest of the loads: the map's small pictures, packed on the main thread into its pages
    // once the last one is decoded. Timed: the longest single turn of the main-thread queue,
    // the hitch a frame of the logo would take.
    while (cache->getPendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      const auto turn = std::chrono::steady_clock::now();
      engine::Director::getInstance()->getMainThreadQueue().runPending();
      longestTurnMs = std::max(longestTurnMs, std::chrono::duration<double, std::milli>(
                                                  std::chrono::steady_clock::now() - turn)
                                                  .count());
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (auto pages = ContentResourceHelper::takeMapPages())
      packedPictures += static_cast<double>(pages->getPackedKeys().size());
    if (!mapIn || User::getInstance()->getPuzzleStatuses().size() != PUZZLE_COUNT ||
        !cache->getTextureForKey(DIR_CONTENT_WORLD_MAP + "main_map.png") ||
        !cache->getTextureForKey(DIR_CONTENT_WORLD_MAP + "main_map_wave.png"))
      state.SkipWithError("the content did not load");
    device.forgetLoad();
    if (firstStart) {
      engine::KeyValueStore::getInstance()->deleteValueForKey(User::KEY_PUZZLE);
      engine::KeyValueStore::getInstance()->flush();
    }
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0) {
    state.counters["main_ms"] = mainMs / n;
    state.counters["main_vs_limit"] = mainMs / n / LOADING_LIMIT_MS;
    state.counters["map_ready_ms"] = mapReadyMs / n;
    state.counters["longest_queue_turn_ms"] = longestTurnMs;
    state.counters["map_pictures_packed"] = packedPictures / n;
  }
}
BENCHMARK(SplashLoading)
    ->ArgName("first_start")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// The data part alone (configuration, database, progress), without the pictures.
void SplashDataOnly(benchmark::State& state) {
  Device device;
  PatchManager::getInstance()->init();
  for (auto _ : state) {
    PatchManager::getInstance()->patch();
    ContentManager::getInstance()->init();
    User::getInstance()->init();
    state.PauseTiming();
    device.forgetLoad();
    state.ResumeTiming();
  }
}
BENCHMARK(SplashDataOnly)->Unit(benchmark::kMillisecond);

// What each of the two map pictures would cost the main thread if it were decoded there.
void MapPictureDecode(benchmark::State& state) {
  Device device;
  auto* cache = engine::TextureCache::getInstance();
  const std::string name = DIR_CONTENT_WORLD_MAP + "main_map.png";
  for (auto _ : state) {
    if (!cache->addImage(name)) state.SkipWithError("the picture did not load");
    state.PauseTiming();
    cache->removeAllTextures();
    state.ResumeTiming();
  }
}
BENCHMARK(MapPictureDecode)->Unit(benchmark::kMillisecond);

// The part of that decode that finds the picture's empty and opaque cells (on the loader's
// thread, with the decoding), for cells of 16 and 32 texels.
void MapPictureCoverage(benchmark::State& state) {
  Device device;
  engine::Image image;
  const std::string path = engine::FileSystem::getInstance()->fullPathForFilename(
      DIR_CONTENT_WORLD_MAP + "main_map.png");
  if (!image.initWithImageFile(path)) {
    state.SkipWithError("the picture did not load");
    return;
  }
  const int cell = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto map = engine::CoverageMap::build(image.getData().data(), image.getWidth(),
                                          image.getHeight(), cell);
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(MapPictureCoverage)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// One change of the progress: 40 statuses to JSON, encrypted, stored and flushed durably.
void ProgressSave(benchmark::State& state) {
  Device device;
  ContentManager::getInstance()->init();
  User::getInstance()->init();
  int round = 0;
  for (auto _ : state) {
    User::getInstance()->clearPuzzle(puzzleId(1 + round % PUZZLE_COUNT),
                                     static_cast<PuzzleDifficulty>(1 + round % 3));
    ++round;
  }
  if (User::getInstance()->getPuzzleStatuses().size() != PUZZLE_COUNT)
    state.SkipWithError("the progress did not load");
}
BENCHMARK(ProgressSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

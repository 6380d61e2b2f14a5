// The world map as the main scene shows it: every marker of the generated content, 18 waves and
// the clouds of the decoration data, on an offscreen 720 × 1280 window on Mesa's software GL.
//   BM_MainSceneFrame/glide_zoom  one frame while the map glides across the island and zooms
//                                 between 1 and 2.5: the frame's update (waves, clouds,
//                                 culling) and its drawing, ended by a one-pixel read-back,
//                                 beside the plain-GL replay of each frame's own draw list
//                                 (bench/replay); counters: engine / replay (the whole frame)
//                                 and draw / replay (without the update), draw calls beside
//                                 their limit, and filled pixels in screens' worth beside
//                                 theirs (filled_screens = overdraw: triangle areas of the
//                                 captured draw list clipped to the window and scissors;
//                                 renderer_overdraw is the GL renderer's own count, which
//                                 includes geometry outside the window), and texture_MB, the
//                                 texture memory live in the frame.
//   BM_MainSceneFrame/zoomed_out  the same gliding at the smallest scale (everything on screen)
//   BM_MainSceneFrame/zoomed_in   and at the largest (culling leaves few markers to draw);
//                                 counter: markers drawn.
//   BM_DifficultyCardEnterFrame  the frames of the difficulty card's enter action over the
//                                 map, beside their replays (limit 1.10, as for every popup).
//   BM_MainSceneCycles            100 map → puzzle → map cycles through the map's own card and
//                                 grown view; counter: resident memory growth (percent).
// Run pinned: taskset -c 0,1 build/bench/bench_main_scene

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "app/SceneManager.h"
#include "bench/replay/ReplayCounters.h"
#include "bench/replay/ReplayMeter.h"
#include "bench/support/OffscreenWindow.h"
#include "bench/support/ScreenFrames.h"
#include "data/ContentManager.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/JigsawPuzzleView.h"
#include "host/desktop/SecurityHost.h"
#include "map/DifficultySelectPopup.h"
#include "map/WorldMap.h"
#include "map/WorldMapPuzzle.h"
#include "quillox/plugins/PluginBridge.h"

namespace {

using namespace engine;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrame = 1.f / 60.f;

class MapScene : public BaseScene {
 public:
  static MapScene* create() { return createRef<MapScene>(); }
};

struct World {
  bench::OffscreenWindow window;
  RefPtr<GLView> view;
  RefPtr<WorldMap> map;
  bool ok = false;

  World() {
    if (!window.open(kWidth, kHeight)) return;
    auto* files = FileSystem::getInstance();
    files->setSearchPaths({TESSAROAM_RESOURCE_DIR});
    const std::string data = "/tmp/tessaroam-bench-main-scene";
    files->createDirectory(data);
    files->setWritablePath(data);
    KeyValueStore::setInstancePath(data + "/settings.sqlite");
    quillox::PluginBridge::getInstance().registerHost(
        quillox::plugin_class::SECURITY, std::make_shared<host::desktop::SecurityHost>());
    view = GLView::create("bench", Size{static_cast<float>(kWidth), static_cast<float>(kHeight)});
    view->setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_WIDTH);
    Director::getInstance()->setOpenGLView(view);
    GameConfiguration::getInstance()->parse(
        R"({"world_map_width": 2048, "world_map_height": 2048, "puzzle_map_content_width": 480,
            "puzzle_map_content_height": 600, "puzzle_map_rows": 4, "puzzle_map_columns": 5})");
    ContentManager::getInstance()->init();
    User::getInstance()->init();
    User::getInstance()->setTutorialCompleted(true);
    // A player who has played: video puzzles show as themselves, not as coming soon.
    if (!Database::getPuzzles().empty())
      User::getInstance()->setLatestPlayPuzzle(Database::getPuzzles().front().puzzleId);
    SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return MapScene::create(); });
    Director::getInstance()->stepFrame(kFrame);
    map = WorldMap::create();
    if (!map) return;
    SceneManager::getScene()->addChild(map.get());
    for (int i = 0; i < 30; ++i) Director::getInstance()->stepFrame(kFrame);
    ok = !map->getPuzzles().empty();
  }
};

World& world() {
  static World w;
  return w;
}

// Frame n of the glide: the map sweeps to and fro across its bounds (clamped like a drag) and,
// unless the scale is fixed, zooms between 1 and 2.5.
void glide(WorldMap* map, int n, float fixedScale) {
  const float t = static_cast<float>(n) * kFrame;
  const float scale = fixedScale > 0.f ? fixedScale : 1.75f + 0.75f * std::sin(t * 0.7f);
  map->setScale(WorldMap::getValidMapScale(scale));
  const Vec2 lo = map->getMinPosition(), hi = map->getMaxPosition();
  const float u = 0.5f + 0.5f * std::sin(t * 0.9f), v = 0.5f + 0.5f * std::cos(t * 0.6f);
  map->moveMap({lo.x + (hi.x - lo.x) * u, lo.y + (hi.y - lo.y) * v});
}

int markersDrawn(const WorldMap* map) {
  int drawn = 0;
  for (const WorldMapPuzzle* marker : map->getPuzzles()) drawn += marker->isVisible() ? 1 : 0;
  return drawn;
}

void BM_MainSceneFrame(benchmark::State& state, float fixedScale) {
  if (!world().ok) {
    state.SkipWithError("no GL ES context or no map content");
    return;
  }
  std::unique_ptr<GLRenderer> renderer = bench::makeWindowRenderer(kWidth, kHeight);
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  WorldMap* map = world().map.get();
  Scene* scene = SceneManager::getScene();
  const Size design{static_cast<float>(kWidth), static_cast<float>(kHeight)};
  double drawn = 0;
  int n = 0;
  const auto update = [&] {
    glide(map, n++, fixedScale);
    Director::getInstance()->stepFrame(kFrame);
  };
  const auto draw = [&] { bench::drawScene(*renderer, scene, design); };
  bench::ReplayMeter meter(*renderer);
  for (auto _ : state) {
    state.SetIterationTime(meter.measureFrame(update, draw));
    drawn += markersDrawn(map);
  }
  const double frames = n > 0 ? n : 1;
  bench::reportReplayFigures(state, meter.getFigures(), 0.0, 0.0);
  state.counters["texture_MB"] = static_cast<double>(renderer->getFrameStats().textureBytes) / 1e6;
  state.counters["draw_calls_limit"] = 16;
  // The captured frames' filled pixels, clipped to the window and scissors.
  state.counters["filled_screens"] = meter.getFigures().overdraw();
  state.counters["filled_screens_max"] = meter.getFigures().overdrawMax;
  state.counters["filled_screens_limit"] = 3;
  state.counters["markers_drawn"] = drawn / frames;
  state.counters["markers"] = static_cast<double>(map->getPuzzles().size());
  state.counters["waves"] = static_cast<double>(map->getWaves().size());
  state.counters["clouds"] = static_cast<double>(map->getClouds().size());
}

// A marker whose card leads to a puzzle.
WorldMapPuzzle* playableMarker(WorldMap* map) {
  for (WorldMapPuzzle* m : map->getPuzzles())
    if (m->isUnlocked() && !m->isViewAdsType() &&
        m->getData().worldMapType != PuzzleWorldMapType::COMING_SOON)
      return m;
  return nullptr;
}

DifficultySelectPopup* openCard() {
  DifficultySelectPopup* card = nullptr;
  for (Node* child : SceneManager::getScene()->getChildren())
    if (auto* c = dynamic_cast<DifficultySelectPopup*>(child)) card = c;
  return card;
}

// The frames of the difficulty card's enter action over the map (it does not dim the map),
// each beside its replay; the card is taken away without its exit action after each show.
void BM_DifficultyCardEnterFrame(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("no GL ES context or no map content");
    return;
  }
  WorldMap* map = world().map.get();
  WorldMapPuzzle* marker = playableMarker(map);
  std::unique_ptr<GLRenderer> renderer = bench::makeWindowRenderer(kWidth, kHeight);
  if (!marker || !renderer) {
    state.SkipWithError("no playable marker or no renderer");
    return;
  }
  Scene* scene = SceneManager::getScene();
  const Size design{static_cast<float>(kWidth), static_cast<float>(kHeight)};
  const auto update = [] { Director::getInstance()->stepFrame(kFrame); };
  const auto draw = [&] { bench::drawScene(*renderer, scene, design); };
  bench::ReplayMeter meter(*renderer, 3);
  int failed = 0;
  for (auto _ : state) {
    map->showDifficultySelectPopup(marker);
    const RefPtr<DifficultySelectPopup> card(openCard());
    double seconds = 0.0;
    int frames = 0;
    if (card) {
      // The action starts with the card's first frame.
      do {
        seconds += meter.measureFrame(update, draw);
        ++frames;
      } while (card->isRunningEnterAction() && frames < 60);
      card->setIgnoreDismissAction(true);
      card->dismissWithAction(nullptr);
    }
    for (int i = 0; i < 10; ++i) update();
    if (!card || openCard()) ++failed;
    state.SetIterationTime(frames > 0 ? seconds / frames : 0.0);
  }
  bench::reportReplayFigures(state, meter.getFigures(), 1.10, 0.0);
  state.counters["enter_frames_per_show"] =
      static_cast<double>(meter.getFigures().frames) / static_cast<double>(state.iterations());
  if (failed > 0) state.counters["failed_shows"] = failed;
}

void BM_MainSceneCycles(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("no map content");
    return;
  }
  WorldMap* map = world().map.get();
  WorldMapPuzzle* marker = playableMarker(map);
  if (!marker) {
    state.SkipWithError("no playable marker");
    return;
  }
  const RefPtr<WorldMapPuzzle> keep(marker);
  auto cycle = [map, marker] {
    map->showDifficultySelectPopup(marker);
    Director::getInstance()->stepFrame(kFrame);
    DifficultySelectPopup* card = nullptr;
    for (Node* child : SceneManager::getScene()->getChildren())
      if (auto* c = dynamic_cast<DifficultySelectPopup*>(child)) card = c;
    if (!card) return false;
    map->showPuzzleView(marker->getData(), PuzzleDifficulty::EASY, card);
    for (int i = 0; i < 20; ++i) Director::getInstance()->stepFrame(kFrame);
    JigsawPuzzleView* view = nullptr;
    for (Node* child : SceneManager::getScene()->getChildren())
      if (auto* v = dynamic_cast<JigsawPuzzleView*>(child)) view = v;
    if (!view) return false;
    view->onClose(false);
    for (int i = 0; i < 20; ++i) Director::getInstance()->stepFrame(kFrame);
    return !map->isPuzzleViewOpen();
  };
  long before = 0, after = 0;
  int completed = 0;
  for (auto _ : state) {
    // Warm-up: the first cycles load the shaders, fonts and card pictures that stay.
    for (int warm = 0; warm < 3; ++warm) cycle();
    before = bench::residentKilobytes();
    completed = 0;
    for (int i = 0; i < 100; ++i) completed += cycle() ? 1 : 0;
    after = bench::residentKilobytes();
  }
  state.counters["cycles_completed"] = completed;
  state.counters["rss_before_kb"] = static_cast<double>(before);
  state.counters["rss_after_kb"] = static_cast<double>(after);
  state.counters["rss_growth_percent"] =
      before > 0 ? 100.0 * static_cast<double>(after - before) / static_cast<double>(before) : 0.0;
  state.counters["rss_limit_percent"] = 5;
}

BENCHMARK_CAPTURE(BM_MainSceneFrame, glide_zoom, 0.f)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainSceneFrame, zoomed_out, WorldMap::MIN_SCALE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainSceneFrame, zoomed_in, WorldMap::MAX_SCALE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifficultyCardEnterFrame)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainSceneCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The puzzle view of an 8 × 10 puzzle on hard (80 empty cells, 80 pieces in the tray) once
// every piece is on the board but one row, so the board shows most of its tiles and the tray is
// full width:
//   BM_PuzzleViewFrame     one whole frame through the GL renderer, offscreen 720 × 1280 on
//                          Mesa's software rasteriser, ended by a one-pixel read-back, beside
//                          the plain-GL replay of the same frame's draw list (bench/replay);
//                          counters: engine / replay ratio, draw calls (beside their limit),
//                          overdraw in screens' worth, quads, and replay_mismatched_px (0 when
//                          the replay drew the engine's pixels), and the texture memory live
//                          in the frame.
//   BM_PuzzleViewTouchMove the dispatch of one move event while a board piece is dragged.
//   BM_PuzzleViewCycles    100 open / close cycles; counters: resident memory growth (percent)
//                          and the piece textures still cached after the last close.
// Run pinned: taskset -c 0,1 build/bench/bench_puzzle_view

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/BaseScene.h"
#include "app/SceneManager.h"
#include "bench/replay/ReplayCounters.h"
#include "bench/replay/ReplayMeter.h"
#include "bench/support/OffscreenWindow.h"
#include "bench/support/ScreenFrames.h"
#include "data/ContentManager.h"
#include "data/ContentResourceHelper.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/User.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/JigsawPuzzleView.h"
#include "game/PuzzleListCell.h"
#include "game/PuzzleListView.h"
#include "game/PuzzleTile.h"
#include "host/desktop/SecurityHost.h"
#include "quillox/plugins/PluginBridge.h"

namespace {

using namespace engine;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrame = 1.f / 60.f;

class PlayScene : public BaseScene {
 public:
  static PlayScene* create() { return createRef<PlayScene>(); }
};

struct World {
  bench::OffscreenWindow window;
  RefPtr<GLView> view;
  PuzzleData puzzle;
  bool ok = false;

  World() {
    if (!window.open(kWidth, kHeight)) return;
    auto* files = FileSystem::getInstance();
    files->setSearchPaths({TESSAROAM_RESOURCE_DIR});
    const std::string data = "/tmp/tessaroam-bench-puzzle";
    files->createDirectory(data);
    files->setWritablePath(data);
    KeyValueStore::setInstancePath(data + "/settings.sqlite");
    quillox::PluginBridge::getInstance().registerHost(
        quillox::plugin_class::SECURITY, std::make_shared<host::desktop::SecurityHost>());
    view = GLView::create("bench", Size{static_cast<float>(kWidth), static_cast<float>(kHeight)});
    view->setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_WIDTH);
    Director::getInstance()->setOpenGLView(view);
    GameConfiguration::getInstance()->parse(
        R"({"puzzle_map_content_width": 480, "puzzle_map_content_height": 600})");
    ContentManager::getInstance()->init();
    User::getInstance()->init();
    User::getInstance()->setTutorialCompleted(true);
    for (const PuzzleData& p : Database::getPuzzles())
      if (p.rows == 8 && p.columns == 10) {
        puzzle = p;
        break;
      }
    SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return PlayScene::create(); });
    Director::getInstance()->stepFrame(kFrame);
    ok = !puzzle.puzzleId.empty();
  }
};

World& world() {
  static World w;
  return w;
}

// A hard board with every piece placed but the bottom row, which waits in the tray.
JigsawPuzzleView* openBoard() {
  auto* view = JigsawPuzzleView::create(world().puzzle, PuzzleDifficulty::HARD);
  SceneManager::getScene()->addChild(view, 1000);
  for (PuzzleTile* tile : view->getTiles())
    if (tile->getTilePosition().y > 0) tile->setCurrentTileNumber(tile->getTileNumber());
  for (int i = 0; i < 60; ++i) Director::getInstance()->stepFrame(kFrame);
  for (PuzzleTile* tile : view->getTiles()) tile->setVisible(!tile->isEmptyTile());
  return view;
}

void BM_PuzzleViewFrame(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("no GL ES context or no 8 x 10 puzzle");
    return;
  }
  std::unique_ptr<GLRenderer> renderer = bench::makeWindowRenderer(kWidth, kHeight);
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  RefPtr<JigsawPuzzleView> view(openBoard());
  Scene* scene = SceneManager::getScene();
  const Size design{static_cast<float>(kWidth), static_cast<float>(kHeight)};
  const auto draw = [&] { bench::drawScene(*renderer, scene, design); };
  bench::ReplayMeter meter(*renderer);
  for (auto _ : state) state.SetIterationTime(meter.measureFrame(nullptr, draw));
  bench::reportReplayFigures(state, meter.getFigures(), 0.0, 0.0);
  state.counters["draw_calls_limit"] = 12;
  state.counters["quads"] = renderer->getFrameStats().quads;
  state.counters["texture_MB"] = static_cast<double>(renderer->getFrameStats().textureBytes) / 1e6;
  view->removeFromParent();
  view = nullptr;
  renderer.reset();
}

void BM_PuzzleViewTouchMove(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("no 8 x 10 puzzle");
    return;
  }
  RefPtr<JigsawPuzzleView> view(openBoard());
  PuzzleTile* tile = view->getTiles().front();
  GLView* glView = world().view.get();
  const Vec2 start = tile->convertToWorldSpaceAR(Vec2::ZERO);
  const float y = kHeight - start.y;
  glView->touchBegin(start.x, y);
  glView->touchMove(start.x + 60.f, y);
  Director::getInstance()->stepFrame(kFrame);
  float x = start.x + 60.f;
  for (auto _ : state) {
    x = x > 600.f ? 100.f : x + 1.f;
    glView->touchMove(x, y);
    Director::getInstance()->stepFrame(0.f);
  }
  state.counters["dragging"] = tile->isDragging() ? 1 : 0;
  glView->touchEnd(x, y);
  Director::getInstance()->stepFrame(kFrame);
  view->removeFromParent();
}

void BM_PuzzleViewCycles(benchmark::State& state) {
  if (!world().ok) {
    state.SkipWithError("no 8 x 10 puzzle");
    return;
  }
  long before = 0, after = 0;
  std::size_t piecesCached = 0;
  for (auto _ : state) {
    // One warm-up cycle: the first opening loads the shaders and fonts that stay.
    for (int warm = 0; warm < 2; ++warm) {
      auto* view = JigsawPuzzleView::create(world().puzzle, PuzzleDifficulty::HARD);
      SceneManager::getScene()->addChild(view, 1000);
      Director::getInstance()->stepFrame(kFrame);
      view->onClose(false);
      ContentResourceHelper::removePuzzleTexture(world().puzzle);
      Director::getInstance()->stepFrame(kFrame);
    }
    before = bench::residentKilobytes();
    for (int i = 0; i < 100; ++i) {
      auto* view = JigsawPuzzleView::create(world().puzzle, PuzzleDifficulty::HARD);
      SceneManager::getScene()->addChild(view, 1000);
      Director::getInstance()->stepFrame(kFrame);
      view->onClose(false);
      ContentResourceHelper::removePuzzleTexture(world().puzzle);
      Director::getInstance()->stepFrame(kFrame);
    }
    after = bench::residentKilobytes();
    piecesCached = 0;
    const int count = world().puzzle.rows * world().puzzle.columns;
    for (int n = 1; n <= count; ++n)
      if (TextureCache::getInstance()->getTextureForKey(
              FileSystem::getInstance()->fullPathForFilename(
                  ContentResourceHelper::getPuzzleTileImage(world().puzzle, n))))
        ++piecesCached;
  }
  state.counters["rss_growth_percent"] =
      before > 0 ? 100.0 * static_cast<double>(after - before) / static_cast<double>(before) : 0.0;
  state.counters["rss_limit_percent"] = 5;
  state.counters["piece_textures_left"] = static_cast<double>(piecesCached);
}

BENCHMARK(BM_PuzzleViewFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PuzzleViewTouchMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuzzleViewCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

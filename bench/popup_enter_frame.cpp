// The frames of each common popup's enter action, over an empty scene on an offscreen 720 × 1280
// window (Mesa's software GL), each beside the plain-GL replay of its own draw list
// (bench/replay). An iteration shows the popup, measures every frame while its enter action runs
// (the loading bar has none: its first 15 frames) (the update, which steps the action, and
// the drawing, ended by a one-pixel read-back), then takes the popup away. The limits: engine /
// replay ≤ 1.10 for those frames and at most two screens' worth of filled pixels in any of them
// (the dimmer and the panel); counters engine_replay_ratio beside ratio_limit, overdraw_max beside
// overdraw_limit, draw calls, and replay_mismatched_px (0 when the replay drew the engine's
// pixels). Run pinned: SDL_VIDEODRIVER=offscreen taskset -c 0,1 build/bench/bench_popup_enter_frame

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/SceneManager.h"
#include "bench/replay/ReplayCounters.h"
#include "bench/replay/ReplayMeter.h"
#include "bench/support/OffscreenWindow.h"
#include "bench/support/ScreenFrames.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "popup/BasePopup.h"
#include "popup/CommonLoadingBar.h"
#include "popup/CommonPopups.h"
#include "popup/PopupManager.h"
#include "popup/ReviewPopup.h"
#include "quillox/base/QXDirector.h"

namespace {

using namespace engine;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrame = 1.f / 60.f;
// More than any enter action lasts (0.3 s at most): a popup still entering after this many
// frames is reported, not waited for.
constexpr int kMaxEnterFrames = 60;
constexpr double kRatioLimit = 1.10;
constexpr double kOverdrawLimit = 2.0;

// The game's world on an offscreen GL window, with the generated resources and a scratch store.
struct World {
  bench::OffscreenWindow window;
  RefPtr<GLView> view;
  std::filesystem::path dir;
  bool ok = false;

  World() {
    if (!window.open(kWidth, kHeight)) return;
    dir = std::filesystem::temp_directory_path() /
          ("tessaroam-bench-popup-frames-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto* files = FileSystem::getInstance();
    files->setWritablePath(dir.string() + "/");
    files->setSearchPaths({TESSAROAM_RESOURCE_DIR});
    KeyValueStore::setInstancePath((dir / "settings.sqlite").string());
    AudioPlayer::setInstance(
        std::make_unique<NullAudioPlayer>(Director::getInstance()->getMainThreadQueue()));
    view = GLView::create("bench", Size{static_cast<float>(kWidth), static_cast<float>(kHeight)});
    view->setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_WIDTH);
    Director::getInstance()->setOpenGLView(view);
    QXDirector::init();
    registerCommonPopups();
    SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return Scene::create(); });
    Director::getInstance()->stepFrame(kFrame);
    ok = true;
  }
  ~World() { std::filesystem::remove_all(dir); }
};

World& world() {
  static World w;
  return w;
}

// Shows the popup and returns it, entering.
using Show = std::function<BasePopup*()>;

// `fixedFrames` > 0: measure that many frames after the show instead of the enter action's.
void BM_PopupEnterFrame(benchmark::State& state, Show show, int fixedFrames) {
  if (!world().ok) {
    state.SkipWithError("no GL ES context");
    return;
  }
  std::unique_ptr<GLRenderer> renderer = bench::makeWindowRenderer(kWidth, kHeight);
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  Scene* scene = SceneManager::getScene();
  const Size design{static_cast<float>(kWidth), static_cast<float>(kHeight)};
  const auto update = [] { Director::getInstance()->stepFrame(kFrame); };
  const auto draw = [&] { bench::drawScene(*renderer, scene, design); };
  // One show first: the popup's pictures, fonts and programs load once and stay.
  auto once = [&](bench::ReplayMeter* meter) {
    RefPtr<BasePopup> popup(show());
    if (!popup) return -1.0;
    double seconds = 0.0;
    int frames = 0;
    const auto entering = [&] {
      return fixedFrames > 0 ? frames < fixedFrames : popup->isRunningEnterAction();
    };
    while (entering() && frames < kMaxEnterFrames) {
      if (meter)
        seconds += meter->measureFrame(update, draw);
      else
        update(), draw();
      ++frames;
    }
    const bool stillEntering = fixedFrames == 0 && popup->isRunningEnterAction();
    if (auto* bar = dynamic_cast<CommonLoadingBar*>(popup.get())) {
      bar->dismissWithDelay(0.f);
    } else {
      popup->setIgnoreDismissAction(true);
      popup->dismissWithAction(nullptr);
    }
    for (int i = 0; i < 30; ++i) update();
    if (stillEntering || frames == 0) return -1.0;
    return seconds / frames;
  };
  once(nullptr);
  bench::ReplayMeter meter(*renderer, 5);
  int failed = 0;
  for (auto _ : state) {
    const double perFrame = once(&meter);
    if (perFrame < 0.0) ++failed;
    state.SetIterationTime(perFrame > 0.0 ? perFrame : 0.0);
  }
  bench::reportReplayFigures(state, meter.getFigures(), kRatioLimit, kOverdrawLimit);
  state.counters["enter_frames_per_show"] =
      static_cast<double>(meter.getFigures().frames) / static_cast<double>(state.iterations());
  if (failed > 0) state.counters["shows_without_enter_frames"] = failed;
  state.counters["popups_left"] = PopupManager::getPopupCount();
}

// `frames` 0: the frames of the enter action.
#define POPUP_CASE(name, frames, show)                      \
  BENCHMARK_CAPTURE(BM_PopupEnterFrame, name, show, frames) \
      ->Iterations(20)                                      \
      ->UseManualTime()                                     \
      ->Unit(benchmark::kMillisecond)

POPUP_CASE(Setting, 0, [] { return PopupManager::show(PopupType::SETTING, -1); });
POPUP_CASE(ExitAlert, 0, [] { return PopupManager::show(PopupType::EXIT_APP, -1); });
POPUP_CASE(Credit, 0, [] { return PopupManager::show(PopupType::CREDIT, -1); });
POPUP_CASE(Review, 0, []() -> BasePopup* {
  ReviewPopup* popup = ReviewPopup::create();
  SceneManager::getScene()->addChild(popup, ReviewPopup::Z_ORDER);
  return popup;
});
POPUP_CASE(LoadingBar, 15, []() -> BasePopup* { return CommonLoadingBar::create()->show(1000); });

}  // namespace

BENCHMARK_MAIN();

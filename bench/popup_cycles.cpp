// Opening and closing each common popup 1,000 times over a running scene, each cycle with its
// full enter and exit actions stepped frame by frame (nothing drawn). The limits: resident
// memory flat within ±5 % (rss_ratio = resident set after the cycles ÷ after the warm-up
// cycles, limit 1.05) and nothing left behind (engine_listeners_left, popup_listeners_left and
// popups_left, limit 0).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/SceneManager.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "popup/BasePopup.h"
#include "popup/CommonLoadingBar.h"
#include "popup/CommonPopups.h"
#include "popup/PopupManager.h"
#include "popup/ReviewPopup.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kCycles = 1000;
// Run before the baselines are taken, so whatever the first openings load and keep counts in the
// baseline and not as growth.
constexpr int kWarmUp = 50;
// Longer than every popup's enter or exit action (0.3 s at most).
constexpr int kActionFrames = 20;

// Multiplies the second number in statm, the resident pages, by the page size: 2,560 pages of
// 4,096 bytes give 10,485,760. Returns 0 when the file can't be opened or parsed.
double residentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Advances simulated time, not wall time: 20 frames of 1/60 s make 0.33 s for the actions, however
// quickly the loop runs.
void step(int frames) {
  for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(kFrame);
}

// The game's world without a window, with the generated resources and a scratch store.
class World {
 public:
  World() {
    // The process id keeps two runs at the same time out of each other's settings store.
    dir_ = std::filesystem::temp_directory_path() / ("tessaroam-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    auto* files = engine::FileSystem::getInstance();
    files->setWritablePath(dir_.string() + "/");
    files->setSearchPaths({TESSAROAM_RESOURCE_DIR});
    engine::KeyValueStore::setInstancePath((dir_ / "settings.sqlite").string());
    engine::AudioPlayer::setInstance(std::make_unique<engine::NullAudioPlayer>(
        engine::Director::getInstance()->getMainThreadQueue()));
    view_ = engine::GLView::create("bench", engine::Size{720.f, 1280.f});
    view_->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FIXED_WIDTH);
    engine::Director::getInstance()->setOpenGLView(view_);
    QXDirector::init();
    registerCommonPopups();
    SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return engine::Scene::create(); });
    // Stepped here so that the scene change is over before the first warm-up cycle.
    step(2);
  }
  ~World() {
    SceneManager::destroyInstance();
    PopupManager::destroyInstance();
    QXDirector::end();
    // Dropped by hand because members are released only after the destructor body, which would be
    // after the Director is gone.
    view_ = nullptr;
    engine::Director::destroyInstance();
    engine::AudioPlayer::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    // Comes after the key-value store is destroyed, since its file lies in this directory.
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
  engine::RefPtr<engine::GLView> view_;
};

// One open / close of a popup kind, with all its actions run to the end.
using Cycle = std::function<void()>;

// Popups that entered a scene: every cycle must open one, or the figures say nothing.
int gEntered = 0;

// If show returns null, the frames still run and nothing is dismissed; the cycle then shows up as
// a missing entry in opened_per_cycle.
void shownByTheManager(PopupType type) {
  BasePopup* popup = PopupManager::show(type, -1);
  step(kActionFrames);
  if (popup) popup->dismissWithAction(nullptr);
  step(kActionFrames);
}

// Builds a new World for each call, so no case inherits popups or listeners from the one before.
// Setup and warm-up stay outside the timed loop.
void BM_PopupCycles(benchmark::State& state, Cycle cycle) {
  World world;
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  for (int i = 0; i < kWarmUp; ++i) cycle();
  const double rssBefore = residentBytes();
  const std::size_t engineListeners = dispatcher->getListenerCount();
  const std::size_t popupListeners = PopupManager::getInstance()->getListenerCount();

  // Added after both listener baselines and removed before the final counts, so it never appears
  // in popup_listeners_left. Warm-up openings go uncounted for the same reason.
  PopupListener* counter = PopupListener::create([](engine::Node*, PopupEventType event) {
    if (event == PopupEventType::ENTER) ++gEntered;
  });
  PopupManager::getInstance()->addListener(counter);
  // The counter is global and still holds the previous case's total.
  gEntered = 0;
  for (auto _ : state) cycle();
  PopupManager::getInstance()->removeListener(counter);

  state.counters["rss_ratio"] = residentBytes() / rssBefore;
  state.counters["rss_limit"] = 1.05;
  // Both counts become doubles before the subtraction: 10 listeners after 12 gives -2, where
  // unsigned arithmetic would wrap to a huge number.
  state.counters["engine_listeners_left"] =
      static_cast<double>(dispatcher->getListenerCount()) - static_cast<double>(engineListeners);
  state.counters["popup_listeners_left"] =
      static_cast<double>(PopupManager::getInstance()->getListenerCount()) -
      static_cast<double>(popupListeners);
  state.counters["popups_left"] = PopupManager::getPopupCount();
  // 1,000 entries over 1,000 iterations give 1; a lower figure means some cycles opened nothing,
  // and the other counters then prove less.
  state.counters["opened_per_cycle"] =
      static_cast<double>(gEntered) / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(BM_PopupCycles, Setting, [] { shownByTheManager(PopupType::SETTING); })
    ->Iterations(kCycles)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PopupCycles, ExitAlert, [] { shownByTheManager(PopupType::EXIT_APP); })
    ->Iterations(kCycles)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PopupCycles, Credit,
                  [] {
                    BasePopup* popup = PopupManager::show(PopupType::CREDIT, -1);
                    step(kActionFrames);
                    // Closes through dismiss() instead of dismissWithAction, so two frames follow
                    // instead of a full action's worth.
                    if (popup) popup->dismiss();
                    step(2);
                  })
    ->Iterations(kCycles)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PopupCycles, Review,
                  [] {
                    ReviewPopup* popup = ReviewPopup::create();
                    // Joins the current scene directly instead of going through
                    // PopupManager::show, so the z-order is passed here.
                    SceneManager::getScene()->addChild(popup, ReviewPopup::Z_ORDER);
                    step(kActionFrames);
                    popup->dismissWithAction(nullptr);
                    step(kActionFrames);
                  })
    ->Iterations(kCycles)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PopupCycles, LoadingBar,
                  [] {
                    CommonLoadingBar* bar = CommonLoadingBar::create();
                    bar->show(1000);
                    step(kActionFrames);
                    // The 0.1 s delay takes about 6 of the 20 frames stepped next, leaving some 14
                    // for the removal.
                    bar->dismissWithDelay(0.1f);
                    step(kActionFrames);
                  })
    ->Iterations(kCycles)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlRunner.h"

// The program's own loop (runApplication, the Director's mainLoop) on a manual clock. The
// runner starts and quits SDL, so these tests have a program of their own.
namespace engine::sdl {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Backgrounds the game on minimise and brings it back on restore, as the game's delegate does.
class LoopApplication : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    Director::getInstance()->runWithScene(Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {
    ++backgrounds;
    Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    ++foregrounds;
    Director::getInstance()->startAnimation();
  }
  int backgrounds = 0;
  int foregrounds = 0;
};

// What one script frame saw: whether the game stepped, and with which delta.
struct FrameSeen {
  int frame;
  bool stepped;
  float dt;
};

void PrintTo(const FrameSeen& f, std::ostream* os) {
  *os << "frame " << f.frame << (f.stepped ? " stepped " : " idle ") << f.dt;
}

using BeforeFrame = std::function<void(int frame, GLView& view, ManualClock& clock)>;

// Runs `frames` script frames headless, without a renderer; `before` acts at chosen frames.
std::vector<FrameSeen> runLoop(LoopApplication& app, int frames, const BeforeFrame& before) {
  RunOptions options;
  options.headless = true;
  options.window.width = 90;
  options.window.height = 160;
  options.frames = frames;
  options.clock = std::make_shared<ManualClock>();
  std::vector<FrameSeen> seen;
  std::uint64_t lastTotal = 0;
  options.beforeFrame = [&](int frame, GLView& view) { before(frame, view, *options.clock); };
  options.afterFrame = [&](int frame, Renderer*) {
    Director* director = Director::getInstance();
    const bool stepped = director->getTotalFrames() != lastTotal;
    lastTotal = director->getTotalFrames();
    seen.push_back({frame, stepped, stepped ? director->getDeltaTime() : 0.f});
  };
  EXPECT_EQ(runApplication(app, options, nullptr), 0);
  return seen;
}

void pushWindowEvent(GLView& view, SDL_WindowEventID event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(event);
  e.window.windowID = SDL_GetWindowID(static_cast<SdlGLView&>(view).getWindow());
  SDL_PushEvent(&e);
}

TEST(SdlRunner, AStallLongerThanTheClampIsOneClampedFrame) {
  LoopApplication app;
  auto seen = runLoop(app, 6, [](int frame, GLView&, ManualClock& clock) {
    if (frame == 3) clock.advance(5.0);  // the window dragged, the machine asleep
  });
  ASSERT_EQ(seen.size(), 6u);
  for (const FrameSeen& f : seen) {
    SCOPED_TRACE(testing::PrintToString(f));
    EXPECT_TRUE(f.stepped);
    const float expected = f.frame == 3 ? static_cast<float>(Director::MAX_FRAME_DELTA) : kFrame;
    EXPECT_NEAR(f.dt, expected, 1e-6f);
  }
}

TEST(SdlRunner, PausedFramesDoNotStepAndTheTimeAwayIsNotAFrame) {
  LoopApplication app;
  auto seen = runLoop(app, 8, [](int frame, GLView&, ManualClock& clock) {
    if (frame == 2) Director::getInstance()->stopAnimation();
    if (frame == 4) clock.advance(30.0);
    if (frame == 5) Director::getInstance()->startAnimation();
  });
  ASSERT_EQ(seen.size(), 8u);
  for (const FrameSeen& f : seen) {
    SCOPED_TRACE(testing::PrintToString(f));
    const bool paused = f.frame >= 2 && f.frame < 5;
    EXPECT_EQ(f.stepped, !paused);
    if (f.stepped) {
      EXPECT_NEAR(f.dt, kFrame, 1e-6f);
    }
  }
}

TEST(SdlRunner, ABackgroundedWindowRunsNoFramesUntilItIsRestored) {
  LoopApplication app;
  auto seen = runLoop(app, 10, [](int frame, GLView& view, ManualClock& clock) {
    // The frames' own event polls deliver them: minimised during frame 1, restored in frame 6.
    if (frame == 1) pushWindowEvent(view, SDL_WINDOWEVENT_MINIMIZED);
    if (frame == 4) clock.advance(60.0);
    if (frame == 6) pushWindowEvent(view, SDL_WINDOWEVENT_RESTORED);
  });
  EXPECT_EQ(app.backgrounds, 1);
  EXPECT_EQ(app.foregrounds, 1);
  ASSERT_EQ(seen.size(), 10u);
  for (const FrameSeen& f : seen) {
    SCOPED_TRACE(testing::PrintToString(f));
    // Frame 1 runs and minimises; 2 to 6 only look at the window (6 sees the restore).
    const bool background = f.frame >= 2 && f.frame <= 6;
    EXPECT_EQ(f.stepped, !background);
    if (f.stepped) {
      EXPECT_NEAR(f.dt, kFrame, 1e-6f);
    }
  }
}

TEST(SdlRunner, AFrameEndedByTheScriptDoesNotRun) {
  LoopApplication app;
  auto seen = runLoop(app, 10, [](int frame, GLView&, ManualClock&) {
    if (frame == 4) Director::getInstance()->end();
  });
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace engine::sdl

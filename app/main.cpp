#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "app/DesktopServices.h"
#include "app/InputScript.h"
#include "app/NativeStart.h"
#include "app/ProgramOptions.h"
#include "app/ResourceLocation.h"
#include "app/SaveProblemNotice.h"
#include "app/ScriptConversation.h"
#include "app/ShowcaseScene.h"
#include "app/WindowMemory.h"
#include "engine/base/Logger.h"
#include "engine/base/ProgramName.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlPlatformServices.h"
#include "engine/platform/sdl/SdlRunner.h"
#include "engine/render/Image.h"
#include "engine/render/RenderEvents.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/PuzzleLauncher.h"

namespace {

constexpr const char* WINDOW_ICON_PATH = "icons/hicolor/64x64/apps/tessaroam.png";

// The engine's showcase instead of the game: one scene, nothing of the game started.
class ShowcaseApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director::getInstance()->runWithScene(tessaroam::ShowcaseScene::create());
    return true;
  }
  void applicationDidEnterBackground() override {
    engine::Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    engine::Director::getInstance()->startAnimation();
  }
};

// The program's icon, drawn with the content, on the window's title bar and task switcher.
void loadWindowIcon(engine::sdl::SdlGLView::Options& window) {
  engine::Image icon;
  const std::string path = engine::FileSystem::getInstance()->fullPathForFilename(WINDOW_ICON_PATH);
  if (path.empty() || !icon.initWithImageFile(path)) return;
  window.iconRgba = icon.getData();
  engine::Image::unpremultiply(window.iconRgba.data(), window.iconRgba.size() / 4);
  window.iconWidth = icon.getWidth();
  window.iconHeight = icon.getHeight();
}

engine::Renderer* createGLRenderer(engine::sdl::SdlGLView& view) {
  std::string error;
  engine::GLRenderer* renderer = engine::GLRenderer::create(&error);
  if (!renderer) {
    engine::Logger::critical("no OpenGL ES 2 renderer", error);
    return nullptr;
  }
  renderer->setSurface(&view);
  // Effects and other custom programs rebuild themselves on this event.
  renderer->setRecreatedCallback([] {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        engine::EVENT_RENDERER_RECREATED);
  });
  return renderer;
}

}  // namespace

int main(int argc, char** argv) {
  engine::setProgramName({AppDelegate::PROGRAM_NAME, AppDelegate::WINDOW_TITLE});
  std::string error;
  auto options = tessaroam::parseProgramOptions(argc, argv, error);
  if (!options) {
    engine::Logger::critical("", error);
    return 2;
  }
  if (options->help) {
    std::fputs(tessaroam::programUsage().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(tessaroam::programVersion().c_str(), stdout);
    return 0;
  }
  const std::string resources = tessaroam::ResourceLocation::find(
      options->resourceDir, tessaroam::ResourceLocation::programPath(argv[0]), error);
  if (resources.empty()) {
    engine::Logger::critical("", error);
    return 2;
  }
  auto* files = engine::FileSystem::getInstance();
  files->addSearchPath(resources);
  if (!options->dataDir.empty()) files->setWritablePath(options->dataDir);

  engine::sdl::RunOptions run;
  run.window.title = AppDelegate::WINDOW_TITLE;
  run.window.width = options->width;
  run.window.height = options->height;
  run.headless = options->headless;
  run.frames = options->frames;
  run.screenshotPath = options->screenshotPath;

  std::optional<tessaroam::InputScript> script;
  std::optional<tessaroam::ScriptConversation> conversation;
  bool scriptOk = true;
  if (options->scriptPath == "-") {
    // Without --frames the conversation decides when the run ends; the steps stay fixed.
    conversation.emplace(STDIN_FILENO, options->frames < 0);
    if (options->frames < 0) run.frames = std::numeric_limits<int>::max();
    const bool wait = options->headless;
    run.beforeFrame = [&conversation, wait](int frame, engine::GLView& view) {
      if (!conversation->prepareFrame(frame, wait)) {
        engine::Director::getInstance()->end();
        return;
      }
      conversation->script().injectInput(frame, view);
    };
  } else if (!options->scriptPath.empty()) {
    std::ifstream in(options->scriptPath);
    std::stringstream text;
    text << in.rdbuf();
    if (in) script = tessaroam::InputScript::parse(text.str(), error);
    if (!script) {
      engine::Logger::critical(options->scriptPath, in ? error : "cannot read the file");
      return 2;
    }
    run.beforeFrame = [&script](int frame, engine::GLView& view) {
      script->injectInput(frame, view);
    };
  }
  if (script || conversation) {
    run.afterFrame = [&script, &conversation, &scriptOk](int frame, engine::Renderer* renderer) {
      const tessaroam::InputScript& steps = script ? *script : conversation->script();
      auto* director = engine::Director::getInstance();
      scriptOk = steps.captureScreenshots(frame, renderer) && scriptOk;
      if (director->getOpenGLView())
        scriptOk = steps.writeDumps(frame, director->getRunningScene(), *director->getOpenGLView(),
                                    director->getOverlay(),
                                    renderer ? &renderer->getFrameStats() : nullptr) &&
                   scriptOk;
    };
  }
  // A bad line of a conversation fails the run, after what it ran so far.
  auto sessionOk = [&] {
    if (conversation && conversation->failed()) {
      std::fprintf(stderr, "tessaroam: script: %s\n", conversation->error().c_str());
      return false;
    }
    return scriptOk;
  };

  if (options->showcase) {
    ShowcaseApplication showcase;
    const int exitCode = engine::sdl::runApplication(showcase, run, createGLRenderer);
    return exitCode != 0 ? exitCode : (sessionOk() ? 0 : 1);
  }

  static engine::sdl::SdlPlatformServices platform;
  engine::PlatformServices::install(&platform);
  DesktopServices::install(options->ads);
  SaveProblemNotice::install();
  engine::HttpClient::initInstance(engine::Director::getInstance()->getMainThreadQueue());

  if (!options->puzzleId.empty()) {
    // Judged now, before any window opens: a puzzle that cannot be played ends the run here.
    const std::string problem = PuzzleLauncher::request(
        options->puzzleId, *PuzzleLauncher::parseDifficulty(options->difficulty));
    if (!problem.empty()) {
      std::fprintf(stderr, "tessaroam: --puzzle: %s\n", problem.c_str());
      // Ends the progress and database singletons the check loaded, as the game's end would.
      { AppDelegate ending; }
      DesktopServices::uninstall();
      engine::HttpClient::destroyInstance();
      // The director never ran, so nothing else ends it and what was handed to it at start
      // (the advert overlay and its listeners).
      engine::Director::destroyInstance();
      engine::KeyValueStore::destroyInstance();
      engine::PlatformServices::install(nullptr);
      return 2;
    }
  }

  // The window opens where the player left it, unless --size asks for a shape.
  if (options->width <= 0) {
    if (auto remembered = WindowMemory::load()) {
      run.window.width = remembered->width;
      run.window.height = remembered->height;
      run.window.x = remembered->x;
      run.window.y = remembered->y;
      run.window.hasPosition = true;
      run.window.fitToScreen = true;
    }
  }
  loadWindowIcon(run.window);
  // The scenes lay themselves out once, for the launch's design area; a resized window shows
  // that area whole.
  run.window.keepDesignAreaOnResize = true;

  AppDelegate* app = nativeStart();
  run.beforeTeardown = [] {
    // Closing the window is leaving the game: the same teardown, and the window remembered.
    if (auto* view =
            dynamic_cast<engine::sdl::SdlGLView*>(engine::Director::getInstance()->getOpenGLView()))
      WindowMemory::save(view->getWindowedPlacement());
    // The game's singletons first (the audio device goes with them), then what answered them.
    releaseApplicationDelegate();
    DesktopServices::uninstall();
    engine::HttpClient::destroyInstance();
    // The texture loader's thread stops here: before the Director it delivers through, and
    // before the process's static objects (the image codec) that a decode still running at
    // exit would otherwise use after they are gone.
    engine::TextureCache::destroyInstance();
  };
  const int exitCode = engine::sdl::runApplication(*app, run, createGLRenderer);

  engine::KeyValueStore::destroyInstance();
  engine::PlatformServices::install(nullptr);
  return exitCode != 0 ? exitCode : (sessionOk() ? 0 : 1);
}

#include <cstdio>
#include <string>

#include "app/ProgramOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlRunner.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/storage/FileSystem.h"

namespace {

// Until the game's own delegate exists: an empty scene in a real window.
class EmptyApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {
    engine::Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    engine::Director::getInstance()->startAnimation();
  }
};

// The generated resources sit next to the program unless --resources says otherwise.
std::string defaultResourceDir(const char* argv0) {
  std::string exe = argv0 ? argv0 : "";
  auto slash = exe.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
  return dir + "/resources";
}

engine::Renderer* createGLRenderer(engine::GLView&) {
  std::string error;
  engine::Renderer* renderer = engine::GLRenderer::create(&error);
  if (!renderer) std::fprintf(stderr, "tessaroam: no OpenGL ES 2 renderer: %s\n", error.c_str());
  return renderer;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = tessaroam::parseProgramOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "tessaroam: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(tessaroam::programUsage().c_str(), stdout);
    return 0;
  }
  auto* files = engine::FileSystem::getInstance();
  files->addSearchPath(options->resourceDir.empty() ? defaultResourceDir(argv[0])
                                                    : options->resourceDir);
  if (!options->dataDir.empty()) files->setWritablePath(options->dataDir);

  engine::sdl::RunOptions run;
  run.window.width = options->width;
  run.window.height = options->height;
  run.headless = options->headless;
  run.frames = options->frames;
  run.screenshotPath = options->screenshotPath;
  EmptyApplication app;
  return engine::sdl::runApplication(app, run, createGLRenderer);
}

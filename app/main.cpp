#include <cstdio>
#include <string>

#include "app/ProgramOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlRunner.h"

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
  engine::sdl::RunOptions run;
  run.window.width = options->width;
  run.window.height = options->height;
  run.headless = options->headless;
  run.frames = options->frames;
  run.screenshotPath = options->screenshotPath;
  EmptyApplication app;
  return engine::sdl::runApplication(app, run, nullptr);
}

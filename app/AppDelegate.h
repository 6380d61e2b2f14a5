#pragma once

#include <functional>
#include <string>

#include "engine/core/Application.h"

// The game's application delegate: configures the view, starts the services and asks for the
// splash; sends the application's background / foreground to the game; and, when destroyed,
// takes the game's singletons down in their dependency order before the engine's own teardown.
class AppDelegate : public engine::Application {
 public:
  static constexpr const char* WINDOW_TITLE = "Tessaroam";
  // For files, folders and diagnostics.
  static constexpr const char* PROGRAM_NAME = "tessaroam";
  // One frame at 60 Hz, as the single-precision value the platform layer uses.
  static constexpr double ANIMATION_INTERVAL = 1.0f / 60.0f;

  AppDelegate();
  ~AppDelegate() override;

  void initGLContextAttrs() override;
  // The start sequence; always true (no step can stop the start).
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  // Does nothing while an interstitial or a rewarded video is open.
  void applicationWillEnterForeground() override;

  // Whether an interstitial or a rewarded video is open right now (the foreground check): what
  // the advert layer's own listeners of the two adverts report.
  bool isFullScreenAdOpen() const;

  // Hears each singleton of the teardown right after it went, by name ("ContentManager",
  // "GameConfiguration", "User", "PatchManager", "SceneManager", "QXDirector", ...).
  using TeardownObserver = std::function<void(const std::string& step)>;
  static void setTeardownObserver(TeardownObserver observer);

 private:
  // The decrypted plug-in configuration goes to the plug-ins.
  void initPlugins(const std::string& pluginConfig);
};

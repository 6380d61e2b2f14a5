#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace engine {
class Node;
}

// The game's services beside the engine's director: run counters and dates kept in the
// key/value store, the time spent in the background (with all audio paused meanwhile), one
// screen-wide touch lock, delayed calls on a node, and the screen's shape.
//
// A plain singleton, created by the first call of any operation; init() once at start, end()
// when the application ends. Main thread only.
class QXDirector {
 public:
  static constexpr const char* KEY_RUN_COUNT = "QUILLOX_RUN_COUNT";
  static constexpr const char* KEY_FIRST_RUN_TIME = "QUILLOX_FIRST_RUN_TIME";
  static constexpr const char* KEY_LAST_RUN_TIME = "QUILLOX_LAST_RUN_TIME";
  static constexpr const char* KEY_TODAY_DATE = "QUILLOX_TODAY_DATE";
  static constexpr const char* EVENT_ENTER_BACKGROUND = "QUILLOX_EVENT_ENTER_BACKGROUND";
  static constexpr const char* EVENT_ENTER_FOREGROUND = "QUILLOX_EVENT_ENTER_FOREGROUND";
  // Runs before any listener bound to the scene graph, so the services are up to date when
  // scenes hear the same events.
  static constexpr int LISTENER_PRIORITY = -1;

  static QXDirector* getInstance();
  static void destroyInstance();

  // Counts this run, initialises the audio engine and starts listening for background /
  // foreground and touches. Once, at start.
  static void init();
  // Destroys the audio engine, then this singleton.
  static void end();

  static int getRunCount();
  // The stored count is 1: true during the whole first run once init has counted it.
  static bool isFirstRun();
  static bool isTodayFirstRun();
  // "%Y-%m-%d" (local) of the latest run; empty before the first.
  static std::string getTodayDate();
  // Seconds since the epoch; 0 when unknown.
  static long getFirstRunTime();
  static long getLastRunTime();
  // How long the latest stay in the background lasted; 0 while in the background.
  static double getBackgroundStayTime();

  // Calls callback after delay seconds, as an action of node: if node goes away or its
  // actions are stopped first, nothing is called (and a lock taken here stays on until
  // something else clears it; every scene change does). With lockScreenTouch every touch is
  // swallowed until the callback runs.
  static void postDelayed(engine::Node* node, std::function<void()> callback, float delay,
                          bool lockScreenTouch);

  // The window's longer side over its shorter one, in device pixels.
  static float getScreenRatio();
  // Closer to 1280/720 (phones) ...
  static bool isPhoneResolution();
  // ... or to 1280/960 (tablets). A shape exactly half-way is neither.
  static bool isPadResolution();
  static bool isIPad();

  virtual bool isScreenTouchLocked() const { return screenTouchLocked_; }
  virtual void setScreenTouchLocked(bool locked) { screenTouchLocked_ = locked; }

 protected:
  QXDirector() = default;
  // Unregisters and releases every listener it registered.
  virtual ~QXDirector();

 private:
  void initRunCount();
  void initCustomListener();
  void initTouchListener();
  void onCustomEvent(const std::string& name);
  void addListener(engine::EventListener* listener);

  engine::Vector<engine::EventListener*> listeners_;
  bool todayFirstRun_ = false;
  double backgroundStartTime_ = 0.0;
  double backgroundStayTime_ = 0.0;
  bool screenTouchLocked_ = false;
  // The dispatcher the listeners went to: the director may be rebuilt (tests) before this
  // singleton ends, and the listeners must leave the one that holds them.
  engine::RefPtr<engine::EventDispatcher> dispatcher_;
};

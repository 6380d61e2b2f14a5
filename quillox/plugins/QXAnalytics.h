#pragma once

#include <string>

#include "engine/base/Value.h"

// Screen views and player events, forwarded to the platform's analytics plug-in
// ("com/quillox/plugins/firebase/Analytics"). Main thread.
class QXAnalytics {
 public:
  // Nothing to set up on this platform; the plug-in manager calls it at start.
  static void init();
  static void setCurrentScreen(const std::string& screenName, const std::string& screenClass);
  // parameters travel as one compact JSON object text, or "" when there are none.
  static void logEvent(const std::string& eventName, const engine::ValueMap& parameters);
};

#pragma once

#include <mutex>
#include <string>

#include "quillox/plugins/PluginBridge.h"

namespace host::desktop {

// "com/quillox/plugins/firebase/Analytics" on the desktop: every screen view and event becomes
// one JSON line appended to a log file, so a session can be checked afterwards.
//
//   {"time":"2026-01-31T09:15:02.120+0900","time_ms":1769818502120,"screen":"main",
//    "screen_class":""}
//   {"time":"...","time_ms":...,"event":"puzzle_play","parameters":{"puzzle_id":"p01",...}}
//
// "parameters" holds the game's parameter JSON as an object when it is one, else the text as it
// came (the game sends "" for an event without parameters). Times come from QXSystemUtils, so a
// test that sets its time source gets fixed stamps.
class AnalyticsHost : public quillox::PluginHost {
 public:
  static constexpr const char* DEFAULT_FILE_NAME = "analytics.jsonl";

  // A relative fileName lives in the FileSystem's writable directory as it is at each write; an
  // absolute one is used as it is.
  explicit AnalyticsHost(std::string fileName = DEFAULT_FILE_NAME);

  quillox::BridgeValue callStaticMethod(const quillox::BridgeCall& call) override;

  // Where the next line goes.
  std::string getFilePath() const;

 private:
  void appendLine(const std::string& line);

  std::string fileName_;
  std::mutex mutex_;
};

}  // namespace host::desktop

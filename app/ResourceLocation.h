#pragma once

#include <string>

namespace tessaroam {

// Where the packaged resources are, judged from the program's own location so that one binary
// works from its build folder and from any installation prefix: "resources/" beside the
// program (the build tree), else "../share/tessaroam/" from the program's folder (an
// installation: bin/tessaroam and share/tessaroam/). A folder counts only when it holds the
// game configuration, so an empty or half-copied folder is reported rather than half-used.
class ResourceLocation {
 public:
  // The file every resource tree holds.
  static constexpr const char* MARKER = "config/game_config.json";

  // The running program's own path (/proc/self/exe), else argv[0] as given.
  static std::string programPath(const char* argv0);

  // The resource folder, with a trailing slash: `given` (--resources) when not empty, else
  // one of the two places above. Empty when none holds the resources; `error` then names
  // every place looked at.
  static std::string find(const std::string& given, const std::string& programPath,
                          std::string& error);
};

}  // namespace tessaroam

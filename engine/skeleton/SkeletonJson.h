#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Reads the JSON skeleton format described in FORMAT.md beside this file.
class SkeletonJson {
 public:
  // The skeleton with every position, length, attachment size and translate key multiplied by
  // `scale`; null (and, when `error` is given, a message saying what to fix) when the text is
  // not a valid skeleton. Validation is strict: nothing half-loaded is ever returned.
  static std::shared_ptr<SkeletonData> parse(std::string_view json, float scale,
                                             std::string* error = nullptr);
};

}  // namespace engine

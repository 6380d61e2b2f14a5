#include "tools/assetgen/skeletons/Skeletons.h"

#include "tools/assetgen/util/Log.h"

namespace assetgen {

bool generateSkeletons(const std::filesystem::path&) {
  failure("skeletons: not generated yet");
  return false;
}

}  // namespace assetgen

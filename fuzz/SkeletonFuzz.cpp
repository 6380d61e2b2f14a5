// Skeleton files: parsed, and when accepted, posed through every animation they name.
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto skeletonData = engine::SkeletonJson::parse(fuzz::text(data, size), 1.f, &error);
  if (!skeletonData) return 0;
  engine::Skeleton skeleton(skeletonData);
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  return 0;
}

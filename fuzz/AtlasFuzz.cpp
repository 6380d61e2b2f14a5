// Texture atlases of the skeletal animations.
#include "engine/skeleton/Atlas.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto atlas = engine::Atlas::parse(fuzz::text(data, size), &error);
  return 0;
}

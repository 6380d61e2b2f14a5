// Picture decoding of packaged (or replaced) image files.
#include "engine/render/Image.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Image image;
  if (image.initWithImageData(data, size)) (void)image.getPixel(image.getWidth() - 1, 0);
  return 0;
}

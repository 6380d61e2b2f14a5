/*
 * Owns the single process-wide rasteriser, created on the first get() after start or after a null
 * install.
 */
#include "engine/render/FontRasterizer.h"

#include <utility>

namespace engine {

namespace {
std::unique_ptr<FontRasterizer>& installed() {
  static std::unique_ptr<FontRasterizer> rasterizer;
  return rasterizer;
}
}  // namespace

FontRasterizer& FontRasterizer::get() {
  auto& rasterizer = installed();
  if (!rasterizer) rasterizer = createDefaultFontRasterizer();
  return *rasterizer;
}

// The previous rasteriser is destroyed here, so references from get() must not outlive this call.
void FontRasterizer::install(std::unique_ptr<FontRasterizer> rasterizer) {
  installed() = std::move(rasterizer);
}

}  // namespace engine

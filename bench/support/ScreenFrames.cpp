/*
 * Makes a renderer, draws single frames with it and reads memory use from procfs, for the
 * benchmarks that draw to a window.
 */
#include "bench/support/ScreenFrames.h"

#include <fstream>
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/core/Scene.h"
#include "engine/render/gl/GLRenderer.h"

namespace bench {

std::unique_ptr<engine::GLRenderer> makeWindowRenderer(int width, int height) {
  std::unique_ptr<engine::GLRenderer> renderer(engine::GLRenderer::create());
  if (renderer)
    renderer->setViewport({0.f, 0.f, static_cast<float>(width), static_cast<float>(height)});
  return renderer;
}

void drawScene(engine::GLRenderer& renderer, engine::Scene* scene, const engine::Size& design) {
  renderer.beginFrame(design, engine::Color4F{0.f, 0.f, 0.f, 1.f});
  scene->visit(&renderer, engine::AffineTransform::IDENTITY, 0);
  renderer.endFrame();
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    // Drops the rest of a line that is not VmRSS, so the next word read is again a line's first;
    // otherwise values would be compared as keys.
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

}  // namespace bench

#pragma once

#include <memory>

#include "engine/base/Geometry.h"

namespace engine {
class GLRenderer;
class Scene;
}  // namespace engine

namespace bench {

// What the screen benchmarks share around the offscreen window: a GL renderer drawing into the
// whole window, one frame of a running scene through it, and the process's resident memory.

// A renderer whose viewport is the whole width x height window; null when GL ES cannot make one.
std::unique_ptr<engine::GLRenderer> makeWindowRenderer(int width, int height);
// One frame of `scene` at `design` size (points), cleared to black.
void drawScene(engine::GLRenderer& renderer, engine::Scene* scene, const engine::Size& design);
// Resident memory of this process in kilobytes (VmRSS), 0 when it cannot be read.
long residentKilobytes();

}  // namespace bench

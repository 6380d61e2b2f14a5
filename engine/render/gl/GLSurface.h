#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// What the GL renderer needs to know of the window that owns its context. The platform layer
// implements it; the renderer asks it at the start of every frame and when it is destroyed.
class GLSurface {
 public:
  virtual ~GLSurface() = default;
  // Where the frame goes, in framebuffer pixels; empty while the window has no viewport yet.
  virtual Rect getSurfaceViewport() const = 0;
  // The whole framebuffer in pixels, to know whether the viewport covers all of it.
  virtual Size getSurfaceSize() const = 0;
  // False once the renderer's context is no longer current (the window went first, the device
  // was lost): GL objects then must not be deleted.
  virtual bool isContextAlive() const = 0;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

// The drawing backend that nodes append their commands to during visit.
// Backends: render/gl (OpenGL ES 2) and render/null (records and counts, draws nothing).
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Starts a frame of the given design size (points) cleared to `clear`.
  virtual void beginFrame(const Size& designSize, const Color4F& clear) = 0;
  // Flushes what is pending and presents nothing: the view swaps buffers.
  virtual void endFrame() = 0;
  // Writes the finished frame (before it is presented) as a PNG. False when the backend cannot.
  virtual bool saveScreenshot(const std::string& path) {
    (void)path;
    return false;
  }
};

}  // namespace engine

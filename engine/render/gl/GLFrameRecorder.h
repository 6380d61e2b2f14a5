#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace engine {

class GLProgram;
class GLProgramState;

// Sees the GL work of the frames a GLRenderer draws, in the order the renderer issues it and
// after batching: one call per draw call, per stencil, scissor, viewport and target change,
// per colour clear. Everything comes as plain values (GL names, pixel rectangles, GL enums) so
// that a copy of the frame can be drawn again through GL without the renderer (the benchmarks'
// replay of a screen).
//
// The renderer only calls a recorder that was set on it (GLRenderer::setFrameRecorder); without
// one, its drawing does nothing more than test a null pointer. Pointers handed to a call are
// valid during that call only.
class GLFrameRecorder {
 public:
  // One glDrawElements of indexed triangles.
  struct Draw {
    // The engine's program (its sources rebuild it) and the uniform values it draws with
    // (null: none beyond the projection); texture uniforms are bound on their own units.
    const GLProgram* program = nullptr;
    const GLProgramState* programState = nullptr;
    // Bound on unit 0; 0 when the draw leaves unit 0 as it was (untextured geometry).
    std::uint32_t texture = 0;
    // BlendFunc::DISABLE: blending off.
    BlendFunc blend;
    // u_projection, 16 floats, column-major.
    const float* projection = nullptr;
    const Vertex* vertices = nullptr;
    std::size_t vertexCount = 0;
    // GL_UNSIGNED_SHORT indices into `vertices`.
    const std::uint16_t* indices = nullptr;
    std::size_t indexCount = 0;
  };

  // The stencil and colour-write state, as glStencilMask / glStencilFunc / glStencilOp /
  // glColorMask take it. With `clearStencil` the bits of `writeMask` are cleared to
  // `clearValue` first.
  struct Stencil {
    bool testEnabled = false;
    std::uint32_t writeMask = 0xFFu;
    std::uint32_t func = 0x0207u;  // GL_ALWAYS
    int reference = 0;
    std::uint32_t funcMask = 0xFFu;
    std::uint32_t failOp = 0x1E00u;  // GL_KEEP
    bool colorWrite = true;
    bool clearStencil = false;
    int clearValue = 0;
  };

  virtual ~GLFrameRecorder() = default;

  // The default framebuffer is bound; its depth and stencil are cleared, scissor and stencil
  // test are off, colour writes on. `viewport` in framebuffer pixels.
  virtual void frameBegan(const Rect& viewport) = 0;
  // The whole drawable (not only the viewport) was cleared to `color`; the renderer skips
  // this when the first draw covers the frame with opaque geometry.
  virtual void colorCleared(const Color4F& color) = 0;
  virtual void viewportSet(const Rect& pixels) = 0;
  // `framebuffer` 0 is the frame's; a target is cleared (colour and stencil) when `cleared`.
  virtual void targetBound(std::uint32_t framebuffer, bool cleared, const Color4F& clear) = 0;
  virtual void scissorSet(bool enabled, int x, int y, int width, int height) = 0;
  virtual void stencilSet(const Stencil& stencil) = 0;
  virtual void drawn(const Draw& draw) = 0;
  // Foreign GL code ran here: a copy of the frame cannot know what it did.
  virtual void customCommandRun() = 0;
  // Scissor and stencil test are off again, colour writes on, and the work is flushed.
  virtual void frameEnded() = 0;
};

}  // namespace engine

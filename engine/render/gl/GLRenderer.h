#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLFrameRecorder.h"
#include "engine/render/gl/GLSurface.h"

namespace engine {

class Image;

// The OpenGL ES 2 backend: draws the batches, owns the GL objects behind textures, programs and
// offscreen targets (it is the current GraphicsDevice while it lives), and reads frames back.
//
// It needs a current GL ES context when created, and the same context for its whole life.
// The frame's viewport is setViewport's rectangle when one is set, else the surface's viewport
// when the owner gave a surface, else the design size in pixels; the design size given to
// beginFrame is mapped onto it. Without a surface the context counts as alive while GL reports
// a version.
class GLRenderer : public Renderer, public GraphicsDevice {
 public:
  // Null (with the reason in `error`) when no GL ES 2 compatible context is current.
  static GLRenderer* create(std::string* error = nullptr);
  ~GLRenderer() override;

  bool saveScreenshot(const std::string& path) override;
  // The frame's viewport as an image (rows from the top). Read after endFrame, before the view
  // presents, to get the finished frame.
  bool captureFrame(Image& out);
  // One pixel of the frame buffer, x from the left and y from the BOTTOM (GL convention).
  Color4B readPixel(int x, int y);

  // A fixed frame viewport in framebuffer pixels (tests, benchmarks). An empty rectangle goes
  // back to the view's.
  void setViewport(const Rect& pixels) { viewportOverride_ = pixels; }
  // The window drawn into (not owned; it must outlive the renderer or be reset first).
  void setSurface(const GLSurface* surface) { surface_ = surface; }
  const Rect& getFrameViewport() const { return frameViewport_; }

  // After the GL context was lost and a new one is current: rebuilds the renderer's buffers,
  // every texture and program, then calls the recreated callback (the owner announces it).
  void recreateDeviceObjects();
  void setRecreatedCallback(std::function<void()> callback) {
    recreatedCallback_ = std::move(callback);
  }

  const std::string& getGLVersion() const { return version_; }

  // Hands the GL work of the frames drawn from now on to `recorder` (null: to nobody). The
  // recorder must outlive its use; set it between frames.
  void setFrameRecorder(GLFrameRecorder* recorder) { recorder_ = recorder; }
  GLFrameRecorder* getFrameRecorder() const { return recorder_; }

  // ---- GraphicsDevice -----------------------------------------------------------------------
  std::uint32_t createTexture(int width, int height, const std::uint8_t* rgba,
                              TextureFilter filter) override;
  void updateTexture(std::uint32_t texture, int x, int y, int width, int height,
                     const std::uint8_t* rgba) override;
  void setTextureFilter(std::uint32_t texture, TextureFilter filter) override;
  void deleteTexture(std::uint32_t texture) override;
  std::uint32_t createProgram(const std::string& vertexSource, const std::string& fragmentSource,
                              std::string& log) override;
  void deleteProgram(std::uint32_t program) override;
  int getUniformLocation(std::uint32_t program, const std::string& name) override;
  std::uint32_t createRenderTarget(std::uint32_t texture, int width, int height) override;
  void deleteRenderTarget(std::uint32_t target) override;

 protected:
  void onBeginFrame(const Size& designSize, const Color4F& clear) override;
  void onEndFrame() override;
  void drawBatch(const Batch& batch, const Vertex* vertices, std::size_t vertexCount,
                 const std::uint16_t* indices, std::size_t indexCount) override;
  void applyStencil(StencilMode mode, int layer, bool inverted) override;
  void applyScissor(bool enabled, const Rect& rect) override;
  void runCustomCommand(const std::function<void()>& command) override;
  void bindRenderTarget(std::uint32_t target, const Size& size, bool clearFirst,
                        const Color4F& clear) override;

 private:
  GLRenderer() = default;
  bool initGL(std::string* error);
  void createBuffers();
  // Forgets every cached GL binding so the next draw sets them again.
  void invalidateState();
  void useProgram(std::uint32_t program);
  void bindTexture(int unit, std::uint32_t texture);
  void setBlend(const BlendFunc& blend);
  void applyUniforms(const Batch& batch);
  Rect computeFrameViewport(const Size& designSize);
  // Clears the frame's colour now unless it is done or the batch about to draw covers it.
  void clearColorIfPending(bool coveredByNextBatch);
  void setViewportPixels(const Rect& pixels);

  std::string version_;
  bool packedDepthStencil_ = false;
  GLFrameRecorder* recorder_ = nullptr;

  std::uint32_t vertexBuffer_ = 0;
  std::uint32_t indexBuffer_ = 0;
  // The fixed quad pattern for MAX_BATCH_VERTICES / 4 quads.
  std::uint32_t quadIndexBuffer_ = 0;

  const GLSurface* surface_ = nullptr;
  std::function<void()> recreatedCallback_;
  Rect viewportOverride_;
  bool viewportIsWholeFrame_ = true;
  bool colorClearPending_ = false;
  bool scissorEnabled_ = false;
  Color4F clearColor_;
  Rect frameViewport_;
  // Viewport and design size of what is bound now (frame or offscreen target).
  Rect currentViewport_;
  Size currentDesignSize_;

  // Cached bindings; 0xFFFFFFFF = unknown.
  std::uint32_t currentProgram_ = 0xFFFFFFFFu;
  std::uint32_t boundTextures_[8] = {};
  int activeUnit_ = -1;
  int blendState_ = -1;  // -1 unknown, 0 disabled, 1 enabled
  BlendFunc currentBlend_{0xFFFFFFFFu, 0xFFFFFFFFu};
  std::uint32_t boundElementBuffer_ = 0xFFFFFFFFu;

  struct ProgramUniformCache {
    float projection[16] = {};
    bool projectionSet = false;
    const void* state = nullptr;
    std::uint64_t stateVersion = 0;
  };
  std::unordered_map<std::uint32_t, ProgramUniformCache> uniformCache_;

  struct Target {
    std::uint32_t framebuffer = 0;
    std::uint32_t stencil = 0;
  };
  std::unordered_map<std::uint32_t, Target> targets_;
  std::unordered_set<std::uint32_t> textures_;
  std::unordered_set<std::uint32_t> programs_;
};

}  // namespace engine

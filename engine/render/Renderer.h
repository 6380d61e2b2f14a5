#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/DrawList.h"
#include "engine/render/Vertex.h"

namespace engine {

class GLProgram;
class GLProgramState;
class Texture2D;

// What consecutive geometry must share to be drawn in one call.
struct RenderState {
  // Null for untextured geometry.
  Texture2D* texture = nullptr;
  // Null picks the built-in program: position-texture-colour with a texture, position-colour
  // without one.
  GLProgramState* programState = nullptr;
  BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
  // The geometry covers what it touches completely (opaque texels, vertex alpha 255). A
  // batch made only of such geometry with the normal blend and a built-in program draws
  // without blending: the same pixels, and on software GL far cheaper to fill.
  bool opaque = false;
};

// Counts of one frame.
struct FrameStats {
  std::uint32_t drawCalls = 0;
  // Geometry handed to the renderer (some of it may be dropped under an opaque cover).
  std::uint32_t quads = 0;
  std::uint32_t vertices = 0;
  std::uint32_t triangles = 0;
  std::uint32_t customCommands = 0;
  // Bytes of every live texture at the end of the frame.
  std::size_t textureBytes = 0;
  // Batches drawn without blending because all of their geometry was opaque.
  std::uint32_t opaqueDrawCalls = 0;
  // Window pixels the frame's geometry covers, counted once per layer that covers them
  // (stencil shapes, geometry beyond the frame and geometry dropped under an opaque cover of
  // the frame excluded; scissors are not applied), and the
  // pixels of the frame itself: their ratio is the overdraw in screens' worth.
  double filledPixels = 0.0;
  double framePixels = 0.0;
  double overdraw() const { return framePixels > 0.0 ? filledPixels / framePixels : 0.0; }
};

// The drawing backend that nodes append their geometry to during visit.
//
// Geometry arrives in draw order and the frame looks as if it were drawn in that order. Geometry
// that shares texture, program, uniform values and blend state is collected into one batch and
// drawn with one call: consecutive geometry, and geometry whose box touches nothing drawn since
// the last batch of its state (the frame's DrawList). Batches are drawn at a barrier: a stencil
// clip's begin, content and end, a scissor or render target push or pop, a custom command,
// flush(), endFrame(), and after every draw while batching is off. An opaque, upright quad over
// the whole frame hides what is queued before it, which is then not drawn at all. The state
// rules are in submit, the placement in DrawList. The backends only draw finished batches:
// render/gl with OpenGL ES 2, render/null records them.
//
// Coordinates are design points (y up); the backend maps the design size given to beginFrame
// onto its viewport.
//
// Clipping: a stencil clip is begin → the stencil's geometry → content → end, and nests (up to
// 8 levels; deeper levels do not clip further). Scissor rectangles nest and intersect.
class Renderer {
 public:
  // Indices are 16-bit: a batch holds at most this many vertices.
  static constexpr std::size_t MAX_BATCH_VERTICES = DrawList::MAX_VERTICES;
  static constexpr std::size_t MAX_BATCH_INDICES = MAX_BATCH_VERTICES * 6 / 4;
  static constexpr int MAX_STENCIL_LAYERS = 8;

  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Starts a frame of the given design size (points) cleared to `clear`.
  virtual void beginFrame(const Size& designSize, const Color4F& clear);
  // Flushes what is pending and presents nothing: the view swaps buffers.
  virtual void endFrame();
  // Writes the finished frame (before it is presented) as a PNG. False when the backend cannot.
  virtual bool saveScreenshot(const std::string& path) {
    (void)path;
    return false;
  }

  // ---- geometry ---------------------------------------------------------------------------
  // Quads already in world space (design points).
  void drawQuads(const RenderState& state, const Quad* quads, std::size_t count);
  // Quads in a node's space, transformed to world space on the way into the batch.
  void drawQuads(const RenderState& state, const Quad* quads, std::size_t count,
                 const AffineTransform& toWorld);
  // Room for `count` quads already in world space (design points) at the end of the batch of
  // `state`: the caller writes all four corners of each (bl, br, tl, tr) before anything else
  // is drawn. This is the way for nodes that transform their corners themselves (and cull on
  // the result) to write them only once. Null when nothing can be drawn with `state`;
  // `count` is at most MAX_BATCH_VERTICES / 4.
  Quad* appendQuads(const RenderState& state, std::size_t count);
  // Indexed triangles (indices into `vertices`), transformed to world space. A single call may
  // not exceed MAX_BATCH_VERTICES vertices; larger meshes are dropped.
  void drawTriangles(const RenderState& state, const Vertex* vertices, std::size_t vertexCount,
                     const std::uint16_t* indices, std::size_t indexCount,
                     const AffineTransform& toWorld);
  // Runs `command` at this point of the frame, after everything appended before it was drawn.
  // A GL command may change any GL state; the renderer restores its own afterwards.
  void addCustomCommand(std::function<void()> command);
  // Draws what is pending now.
  void flush();
  // The texture of the last batch of the draw list when it draws with the built-in textured
  // program (not into a stencil), or null: geometry that can take its colour from a white texel
  // of that texture (Texture2D::getWhiteTexel) joins the batch instead of starting another.
  Texture2D* getOpenBatchTexture();

  // ---- clipping -----------------------------------------------------------------------------
  // Geometry from here to beginStencilContent() draws into the stencil only. Inverted: the
  // content shows outside the stencil's shapes. With alphaThreshold < 1 a texel of the stencil
  // counts only where its alpha is above the threshold; at 1 (and above) whole quads count.
  void beginStencilClip(bool inverted, float alphaThreshold);
  // Geometry from here to endStencilClip() is clipped by the stencil.
  void beginStencilContent();
  void endStencilClip();
  int getStencilDepth() const { return static_cast<int>(clipStack_.size()); }
  // Between beginStencilClip and beginStencilContent: geometry shapes the stencil.
  bool isWritingStencil() const { return !clipStack_.empty() && clipStack_.back().writing; }
  // A world-space rectangle (design points) limiting everything until the matching pop;
  // nested rectangles intersect.
  void pushScissor(const Rect& worldRect);
  void popScissor();
  bool isScissorEnabled() const { return !scissorStack_.empty(); }
  Rect getScissorRect() const { return scissorStack_.empty() ? Rect{} : scissorStack_.back(); }

  // ---- offscreen targets --------------------------------------------------------------------
  // Draws into `target` (an offscreen target handle of the device) of the given size in points,
  // cleared to `clear` when `clearFirst`, until popRenderTarget(). Targets nest.
  void pushRenderTarget(std::uint32_t target, const Size& size, bool clearFirst,
                        const Color4F& clear);
  void popRenderTarget();

  // ---- queries and switches -----------------------------------------------------------------
  // Debug switch for comparison tests: with batching off every draw is flushed at once.
  void setBatchingEnabled(bool enabled);
  bool isBatchingEnabled() const { return batchingEnabled_; }
  // Counts of the last finished frame, and of the frame being drawn.
  const FrameStats& getFrameStats() const { return lastStats_; }
  const FrameStats& getCurrentStats() const { return stats_; }
  // The design size of the frame (or offscreen target) being drawn.
  const Size& getDesignSize() const { return designSize_; }
  // Window pixels per design point of the frame (the larger of the two axes); 1 for backends
  // without a window. Text rasterises at this scale to stay sharp.
  float getContentScale() const { return contentScale_; }
  bool isInFrame() const { return inFrame_; }
  // Whether a world-space rectangle overlaps the frame (or target) at all, for culling. The
  // scissor is not considered: culling results are cached while transforms stay unchanged,
  // and a scissor may move without them.
  bool isVisibleInFrame(const Rect& worldBounds) const;
  // Writes the indices of `quadCount` quads whose first vertex is `base` (two triangles each,
  // bl-br-tl and tl-br-tr).
  static void writeQuadIndices(std::uint16_t* out, std::size_t quadCount, std::uint16_t base);
  // Design points → clip space, column-major (what u_projection receives).
  const float* getProjectionMatrix() const { return projection_; }

 protected:
  // A batch as the backend receives it: resolved program and state, ready to draw.
  struct Batch {
    Texture2D* texture = nullptr;
    GLProgram* program = nullptr;
    GLProgramState* programState = nullptr;
    BlendFunc blend;
    // The indices are the quad pattern 0,1,2, 2,1,3, 4,5,6, ... (a backend may use a fixed
    // index buffer instead of uploading them).
    bool quadIndices = false;
    // The first quad is opaque and covers the whole frame (what was drawn before it in the
    // frame, the clear included, is hidden; what was still queued is not drawn).
    bool coversFrame = false;
  };
  enum class StencilMode {
    // No stencil test.
    OFF,
    // Clear `layer`'s bit (to 1 when inverted), then write geometry into it with colour off.
    WRITE,
    // Colour on; pass where every bit up to `layer` is set.
    TEST,
  };

  // Backend hooks. The defaults draw nothing, so this class alone is a counting renderer for
  // logic tests; render/null also records what arrives, render/gl draws it.
  virtual void onBeginFrame(const Size& designSize, const Color4F& clear) {
    (void)designSize;
    (void)clear;
  }
  virtual void onEndFrame() {}
  virtual void drawBatch(const Batch& batch, const Vertex* vertices, std::size_t vertexCount,
                         const std::uint16_t* indices, std::size_t indexCount) {
    (void)batch, (void)vertices, (void)vertexCount, (void)indices, (void)indexCount;
  }
  virtual void applyStencil(StencilMode mode, int layer, bool inverted) {
    (void)mode, (void)layer, (void)inverted;
  }
  // `rect` in design points of the current frame or target.
  virtual void applyScissor(bool enabled, const Rect& rect) { (void)enabled, (void)rect; }
  // Runs a custom command; GL backends restore their state afterwards.
  virtual void runCustomCommand(const std::function<void()>& command) { command(); }
  // Binds a target (0 = the frame) whose design size is `size`, and clears it if asked.
  virtual void bindRenderTarget(std::uint32_t target, const Size& size, bool clearFirst,
                                const Color4F& clear) {
    (void)target, (void)size, (void)clearFirst, (void)clear;
  }

  // Set by the backend when it knows the frame's viewport (onBeginFrame).
  void setContentScale(float scale) { contentScale_ = scale > 0.f ? scale : 1.f; }

  // A 1×1 opaque white texture: untextured geometry samples it where a texture is required
  // (alpha-tested stencils).
  Texture2D* getWhiteTexture();

 private:
  struct ClipLevel {
    bool inverted = false;
    float alphaThreshold = 1.f;
    // Levels beyond MAX_STENCIL_LAYERS draw their content unclipped by themselves.
    bool active = false;
    bool writing = false;
  };
  struct TargetLevel {
    std::uint32_t target = 0;
    Size size;
    std::vector<Rect> scissors;
    std::vector<ClipLevel> clips;
  };

  // Resolves the state geometry draws with and reserves room for it in the draw list.
  bool submit(const RenderState& state, std::size_t vertexCount, std::size_t indexCount, bool quads,
              Vertex*& vertexOut, std::uint16_t*& indexOut, std::uint16_t& base);
  void setProjection(const Size& size);
  // After quads were written (world space) for the last submit: counts their window pixels,
  // drops what an opaque frame cover among them hides, and places them in the draw list.
  void finishQuads(const Quad* quads, std::size_t count, bool opaque);
  // The same for triangles.
  // `indices` already point at `vertices` from `base` on.
  void finishTriangles(const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount, std::uint16_t base);
  // Moves the last draw to an earlier batch of its state when it may; flushes with batching off.
  void placeLastDraw(const DrawList::Box& box);
  // Counts the quads of the last appendQuads, which the caller has written by now.
  void settleAppendedQuads();
  void applyTopScissor();
  void applyTopStencil();

  bool batchingEnabled_ = true;
  bool inFrame_ = false;
  Size designSize_;
  float contentScale_ = 1.f;
  float projection_[16] = {};

  // The frame's batches not drawn yet.
  DrawList drawList_;
  const GLProgram* defaultPrograms_[2] = {nullptr, nullptr};
  bool defaultProgramsKnown_ = false;
  // The quads handed out by the last appendQuads, not yet counted.
  const Quad* appendedQuads_ = nullptr;
  std::size_t appendedCount_ = 0;
  bool appendedOpaque_ = false;

  std::vector<ClipLevel> clipStack_;
  std::vector<Rect> scissorStack_;
  std::vector<TargetLevel> targetStack_;
  RefPtr<GLProgramState> alphaTestState_;
  RefPtr<Texture2D> whiteTexture_;

  FrameStats stats_;
  FrameStats lastStats_;
};

}  // namespace engine

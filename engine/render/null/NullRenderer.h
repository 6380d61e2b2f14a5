#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A renderer without a device for logic tests and headless runs without GL: it batches exactly
// as the GL backend does and records what it would have drawn, frame by frame.
class NullRenderer : public Renderer {
 public:
  struct Record {
    enum class Kind { DRAW, STENCIL, SCISSOR, CUSTOM, TARGET };
    Kind kind = Kind::DRAW;
    // DRAW
    const Texture2D* texture = nullptr;
    const GLProgram* program = nullptr;
    const GLProgramState* programState = nullptr;
    BlendFunc blend;
    // The first quad covers the whole frame with opaque colour.
    bool coversFrame = false;
    bool quadIndices = false;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    // The drawn vertices (world space), kept for geometry checks.
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    // STENCIL: 0 off, 1 write, 2 test.
    int stencilMode = 0;
    int stencilLayer = 0;
    bool inverted = false;
    // SCISSOR (enabled, rect) and TARGET (target id in stencilLayer's place: see `target`).
    bool enabled = false;
    Rect rect;
    std::uint32_t target = 0;
  };

  NullRenderer() = default;

  // What the current (or, after endFrame, the last) frame recorded.
  const std::vector<Record>& getRecords() const { return records_; }
  // Only the draws.
  std::vector<Record> getDraws() const;
  // Whether vertex data is kept in the records (on by default; benchmarks turn it off).
  void setKeepVertices(bool keep) { keepVertices_ = keep; }

 protected:
  void onBeginFrame(const Size& designSize, const Color4F& clear) override;
  void drawBatch(const Batch& batch, const Vertex* vertices, std::size_t vertexCount,
                 const std::uint16_t* indices, std::size_t indexCount) override;
  void applyStencil(StencilMode mode, int layer, bool inverted) override;
  void applyScissor(bool enabled, const Rect& rect) override;
  void runCustomCommand(const std::function<void()>& command) override;
  void bindRenderTarget(std::uint32_t target, const Size& size, bool clearFirst,
                        const Color4F& clear) override;

 private:
  std::vector<Record> records_;
  bool keepVertices_ = true;
};

}  // namespace engine

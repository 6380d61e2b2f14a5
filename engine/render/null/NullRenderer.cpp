/*
 * Turns each draw, stencil, scissor, custom and target call of a frame into one Record, appended
 * to a shared list in call order. onBeginFrame empties that list, so it holds one frame at a time
 * and can still be read after the frame ends, until the next one begins. getDraws copies out the
 * DRAW records alone.
 */
#include "engine/render/null/NullRenderer.h"

namespace engine {

std::vector<NullRenderer::Record> NullRenderer::getDraws() const {
  std::vector<Record> draws;
  for (const auto& r : records_)
    if (r.kind == Record::Kind::DRAW) draws.push_back(r);
  return draws;
}

void NullRenderer::onBeginFrame(const Size& designSize, const Color4F& clear) {
  (void)designSize;
  (void)clear;
  records_.clear();
}

void NullRenderer::drawBatch(const Batch& batch, const Vertex* vertices, std::size_t vertexCount,
                             const std::uint16_t* indices, std::size_t indexCount) {
  Record r;
  r.kind = Record::Kind::DRAW;
  r.texture = batch.texture;
  r.program = batch.program;
  r.programState = batch.programState;
  r.blend = batch.blend;
  r.coversFrame = batch.coversFrame;
  r.quadIndices = batch.quadIndices;
  r.vertexCount = vertexCount;
  r.indexCount = indexCount;
  // The arrays are copied because the record outlives this call. With keeping off, both vectors
  // stay empty and the counts above still give the batch's size.
  if (keepVertices_) {
    r.vertices.assign(vertices, vertices + vertexCount);
    r.indices.assign(indices, indices + indexCount);
  }
  records_.push_back(std::move(r));
}

void NullRenderer::applyStencil(StencilMode mode, int layer, bool inverted) {
  Record r;
  r.kind = Record::Kind::STENCIL;
  r.stencilMode = mode == StencilMode::OFF ? 0 : (mode == StencilMode::WRITE ? 1 : 2);
  r.stencilLayer = layer;
  r.inverted = inverted;
  records_.push_back(std::move(r));
}

void NullRenderer::applyScissor(bool enabled, const Rect& rect) {
  Record r;
  r.kind = Record::Kind::SCISSOR;
  r.enabled = enabled;
  r.rect = rect;
  records_.push_back(std::move(r));
}

void NullRenderer::runCustomCommand(const std::function<void()>& command) {
  Record r;
  r.kind = Record::Kind::CUSTOM;
  // Appended before the command runs, so whatever the command makes this renderer record comes
  // after its CUSTOM entry.
  records_.push_back(std::move(r));
  command();
}

void NullRenderer::bindRenderTarget(std::uint32_t target, const Size& size, bool clearFirst,
                                    const Color4F& clear) {
  (void)clearFirst;
  (void)clear;
  Record r;
  r.kind = Record::Kind::TARGET;
  r.target = target;
  // The size is kept as a rectangle at the origin: 256 x 128 becomes {0, 0, 256, 128}.
  r.rect = {0.f, 0.f, size.width, size.height};
  records_.push_back(std::move(r));
}

}  // namespace engine

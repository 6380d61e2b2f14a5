#include "bench/replay/FrameCapture.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace bench {

void FrameCapture::clear() {
  ops_.clear();
  draws_.clear();
  programs_.clear();
  programSources_.clear();
  vertices_.clear();
  indices_.clear();
  viewport_ = {};
  customCommands_ = 0;
  began_ = ended_ = false;
}

std::size_t FrameCapture::programIndex(const engine::GLProgram* program) {
  const auto it = std::find(programSources_.begin(), programSources_.end(), program);
  if (it != programSources_.end()) return static_cast<std::size_t>(it - programSources_.begin());
  programSources_.push_back(program);
  programs_.push_back({program->getVertexSource(), program->getFragmentSource()});
  return programs_.size() - 1;
}

void FrameCapture::frameBegan(const engine::Rect& viewport) {
  // A recorder left on records only the latest frame.
  clear();
  began_ = true;
  viewport_ = viewport;
  Op op;
  op.kind = Op::Kind::BEGIN;
  op.rect = viewport;
  ops_.push_back(op);
}

void FrameCapture::colorCleared(const engine::Color4F& color) {
  Op op;
  op.kind = Op::Kind::CLEAR;
  op.color = color;
  ops_.push_back(op);
}

void FrameCapture::viewportSet(const engine::Rect& pixels) {
  Op op;
  op.kind = Op::Kind::VIEWPORT;
  op.rect = pixels;
  ops_.push_back(op);
}

void FrameCapture::targetBound(std::uint32_t framebuffer, bool cleared,
                               const engine::Color4F& clear) {
  Op op;
  op.kind = Op::Kind::TARGET;
  op.framebuffer = framebuffer;
  op.flag = cleared;
  op.color = clear;
  ops_.push_back(op);
}

void FrameCapture::scissorSet(bool enabled, int x, int y, int width, int height) {
  Op op;
  op.kind = Op::Kind::SCISSOR;
  op.flag = enabled;
  op.box[0] = x, op.box[1] = y, op.box[2] = width, op.box[3] = height;
  ops_.push_back(op);
}

void FrameCapture::stencilSet(const Stencil& stencil) {
  Op op;
  op.kind = Op::Kind::STENCIL;
  op.stencil = stencil;
  ops_.push_back(op);
}

void FrameCapture::drawn(const Draw& draw) {
  if (!draw.program || !draw.vertices || !draw.indices) return;
  DrawCall call;
  call.program = programIndex(draw.program);
  if (draw.programState) {
    for (const auto& u : draw.programState->getUniforms()) {
      Uniform value;
      value.name = u.name;
      value.type = u.type;
      std::copy(std::begin(u.values), std::end(u.values), std::begin(value.values));
      value.intValue = u.intValue;
      value.texture = u.texture ? u.texture->getName() : 0;
      value.unit = u.textureUnit;
      call.uniforms.push_back(std::move(value));
    }
  }
  if (draw.projection) std::memcpy(call.projection, draw.projection, sizeof(call.projection));
  call.texture = draw.texture;
  call.blend = draw.blend;
  call.firstVertex = vertices_.size();
  call.vertexCount = draw.vertexCount;
  call.firstIndex = indices_.size();
  call.indexCount = draw.indexCount;
  vertices_.insert(vertices_.end(), draw.vertices, draw.vertices + draw.vertexCount);
  indices_.insert(indices_.end(), draw.indices, draw.indices + draw.indexCount);
  Op op;
  op.kind = Op::Kind::DRAW;
  op.draw = draws_.size();
  draws_.push_back(std::move(call));
  ops_.push_back(op);
}

void FrameCapture::customCommandRun() {
  ++customCommands_;
  Op op;
  op.kind = Op::Kind::CUSTOM;
  ops_.push_back(op);
}

void FrameCapture::frameEnded() {
  ended_ = true;
  Op op;
  op.kind = Op::Kind::END;
  ops_.push_back(op);
}

}  // namespace bench

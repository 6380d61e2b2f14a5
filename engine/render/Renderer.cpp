#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Create.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

bool isIdentity(const AffineTransform& t) { return t == AffineTransform::IDENTITY; }

// Twice the area of the part of triangle abc inside [0, w] x [0, h]: geometry beyond the frame
// fills nothing. Triangles wholly inside (nearly all) take the shoelace formula at once; the
// others are clipped edge by edge.
double twiceAreaInFrame(Vec2 a, Vec2 b, Vec2 c, float w, float h) {
  const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  if (minX >= 0.f && minY >= 0.f && maxX <= w && maxY <= h)
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  if (maxX <= 0.f || maxY <= 0.f || minX >= w || minY >= h) return 0.0;
  // A triangle clipped by four half-planes has at most seven corners.
  Vec2 polygon[8] = {a, b, c};
  Vec2 next[8];
  std::size_t count = 3;
  // Each edge keeps the points p with sign * (p[axis] - limit) <= 0.
  const struct {
    int axis;
    float limit;
    float sign;
  } edges[] = {{0, 0.f, -1.f}, {0, w, 1.f}, {1, 0.f, -1.f}, {1, h, 1.f}};
  for (const auto& edge : edges) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Vec2& p = polygon[i];
      const Vec2& q = polygon[(i + 1) % count];
      const float dp = edge.sign * ((edge.axis == 0 ? p.x : p.y) - edge.limit);
      const float dq = edge.sign * ((edge.axis == 0 ? q.x : q.y) - edge.limit);
      if (dp <= 0.f) next[kept++] = p;
      if ((dp < 0.f && dq > 0.f) || (dp > 0.f && dq < 0.f)) {
        const float t = dp / (dp - dq);
        next[kept++] = Vec2{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
      }
    }
    count = kept;
    if (count < 3) return 0.0;
    std::copy(next, next + count, polygon);
  }
  double twice = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec2& p = polygon[i];
    const Vec2& q = polygon[(i + 1) % count];
    twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(twice);
}

void transformInto(Vertex* out, const Vertex* in, std::size_t count, const AffineTransform& t) {
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = in[i];
    Vertex& o = out[i];
    o.x = t.a * v.x + t.c * v.y + t.tx;
    o.y = t.b * v.x + t.d * v.y + t.ty;
    o.color = v.color;
    o.u = v.u;
    o.v = v.v;
  }
}

}  // namespace

void Renderer::writeQuadIndices(std::uint16_t* out, std::size_t quadCount, std::uint16_t base) {
  for (std::size_t q = 0; q < quadCount; ++q) {
    const auto b = static_cast<std::uint16_t>(base + q * 4);
    out[0] = b;
    out[1] = static_cast<std::uint16_t>(b + 1);
    out[2] = static_cast<std::uint16_t>(b + 2);
    out[3] = static_cast<std::uint16_t>(b + 2);
    out[4] = static_cast<std::uint16_t>(b + 1);
    out[5] = static_cast<std::uint16_t>(b + 3);
    out += 6;
  }
}

namespace {

constexpr std::size_t kMaxQuadsPerBatch = Renderer::MAX_BATCH_VERTICES / 4;

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::setProjection(const Size& size) {
  std::fill(std::begin(projection_), std::end(projection_), 0.f);
  const float w = size.width > 0.f ? size.width : 1.f;
  const float h = size.height > 0.f ? size.height : 1.f;
  projection_[0] = 2.f / w;
  projection_[5] = 2.f / h;
  projection_[10] = -1.f;
  projection_[12] = -1.f;
  projection_[13] = -1.f;
  projection_[15] = 1.f;
}

void Renderer::beginFrame(const Size& designSize, const Color4F& clear) {
  vertexCount_ = indexCount_ = 0;
  clipStack_.clear();
  scissorStack_.clear();
  targetStack_.clear();
  stats_ = {};
  designSize_ = designSize;
  setProjection(designSize);
  inFrame_ = true;
  frameUntouched_ = true;
  defaultProgramsKnown_ = false;
  onBeginFrame(designSize, clear);
  stats_.framePixels =
      static_cast<double>(designSize.width) * designSize.height * contentScale_ * contentScale_;
}

void Renderer::endFrame() {
  flush();
  // Unbalanced clip / scissor / target pushes (a node that threw its visit away half-way)
  // must not leak into the next frame.
  while (!targetStack_.empty()) popRenderTarget();
  if (!clipStack_.empty()) {
    clipStack_.clear();
    applyStencil(StencilMode::OFF, 0, false);
  }
  if (!scissorStack_.empty()) {
    scissorStack_.clear();
    applyScissor(false, {});
  }
  stats_.textureBytes = Texture2D::getTotalBytes();
  lastStats_ = stats_;
  onEndFrame();
  inFrame_ = false;
}

bool Renderer::isVisibleInFrame(const Rect& worldBounds) const {
  const Rect frame{0.f, 0.f, designSize_.width, designSize_.height};
  return frame.intersectsRect(worldBounds);
}

Texture2D* Renderer::getWhiteTexture() {
  if (!whiteTexture_) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = createRef<Texture2D>(white, 1, 1);
  }
  return whiteTexture_.get();
}

bool Renderer::submit(const RenderState& state, std::size_t vertexCount, std::size_t indexCount,
                      bool quads, Vertex*& vertexOut, std::uint16_t*& indexOut,
                      std::uint16_t& base) {
  settleAppendedQuads();
  if (vertexCount == 0 || indexCount == 0 || vertexCount > MAX_BATCH_VERTICES ||
      indexCount > MAX_BATCH_INDICES)
    return false;

  // Resolve what the geometry really draws with.
  Texture2D* texture = state.texture;
  GLProgramState* programState = state.programState;
  const ClipLevel* clip = clipStack_.empty() ? nullptr : &clipStack_.back();
  if (clip && clip->writing) {
    // Stencils beyond the layer limit have nowhere to go.
    if (!clip->active) return false;
    if (clip->alphaThreshold < 1.f) {
      if (!alphaTestState_) {
        alphaTestState_ = GLProgramState::create(
            ShaderCache::getInstance()->getGLProgram(ShaderCache::POSITION_TEXTURE_ALPHA_TEST));
      }
      const auto* current = alphaTestState_->findUniform("u_alphaThreshold");
      if (!current || current->values[0] != clip->alphaThreshold)
        alphaTestState_->setUniformFloat("u_alphaThreshold", clip->alphaThreshold);
      programState = alphaTestState_.get();
      if (!texture) texture = getWhiteTexture();
    }
  }
  if (!programState) {
    programState = GLProgramState::getOrCreateWithGLProgramName(
        texture ? ShaderCache::POSITION_TEXTURE_COLOR : ShaderCache::POSITION_COLOR);
  }
  GLProgram* program = programState ? programState->getGLProgram() : nullptr;
  if (!program) return false;
  const std::uint64_t version = programState->getVersion();

  // The batching rules: a batch ends when texture, program, program state (its uniform
  // values), or blend differ, or when the new geometry would not fit the 16-bit indices.
  if (vertexCount_ > 0) {
    const bool sameState = pending_.texture == texture && pending_.program == program &&
                           pending_.programState == programState && pendingVersion_ == version &&
                           pending_.blend == state.blend;
    const bool fits = vertexCount_ + vertexCount <= MAX_BATCH_VERTICES &&
                      indexCount_ + indexCount <= MAX_BATCH_INDICES;
    if (!sameState || !fits) flush();
  }
  if (vertexCount_ == 0) {
    pending_.texture = texture;
    pending_.program = program;
    pending_.programState = programState;
    pending_.blend = state.blend;
    pending_.quadIndices = quads;
    pending_.coversFrame = false;
    pendingVersion_ = version;
    if (!defaultProgramsKnown_) {
      // Compared by address for every batch: looked up once a frame.
      const auto* cache = ShaderCache::getInstance();
      defaultPrograms_[0] = cache->getGLProgram(ShaderCache::POSITION_TEXTURE_COLOR);
      defaultPrograms_[1] = cache->getGLProgram(ShaderCache::POSITION_COLOR);
      defaultProgramsKnown_ = true;
    }
    pendingDefaultProgram_ = program == defaultPrograms_[0] || program == defaultPrograms_[1];
    pendingOpaque_ = true;
  } else {
    pending_.quadIndices = pending_.quadIndices && quads;
  }
  // Stencil shapes write no colour; blending does not matter for them.
  pendingOpaque_ = pendingOpaque_ && state.opaque;

  if (vertices_.size() < vertexCount_ + vertexCount)
    vertices_.resize(std::max(vertexCount_ + vertexCount,
                              std::min(vertices_.size() * 2 + 1024, MAX_BATCH_VERTICES)));
  if (indices_.size() < indexCount_ + indexCount)
    indices_.resize(std::max(indexCount_ + indexCount,
                             std::min(indices_.size() * 2 + 1536, MAX_BATCH_INDICES)));
  vertexOut = vertices_.data() + vertexCount_;
  indexOut = indices_.data() + indexCount_;
  base = static_cast<std::uint16_t>(vertexCount_);
  vertexCount_ += vertexCount;
  indexCount_ += indexCount;

  stats_.vertices += static_cast<std::uint32_t>(vertexCount);
  stats_.triangles += static_cast<std::uint32_t>(indexCount / 3);
  if (quads) stats_.quads += static_cast<std::uint32_t>(vertexCount / 4);
  return true;
}

Quad* Renderer::appendQuads(const RenderState& state, std::size_t count) {
  if (count == 0 || count > kMaxQuadsPerBatch) return nullptr;
  Vertex* vertexOut = nullptr;
  std::uint16_t* indexOut = nullptr;
  std::uint16_t base = 0;
  if (!submit(state, count * 4, count * 6, true, vertexOut, indexOut, base)) return nullptr;
  writeQuadIndices(indexOut, count, base);
  appendedQuads_ = reinterpret_cast<Quad*>(vertexOut);
  appendedCount_ = count;
  appendedOpaque_ = state.opaque;
  return reinterpret_cast<Quad*>(vertexOut);
}

void Renderer::settleAppendedQuads() {
  if (!appendedQuads_) return;
  const Quad* quads = appendedQuads_;
  appendedQuads_ = nullptr;
  countQuadFill(quads, appendedCount_, appendedOpaque_);
  if (!batchingEnabled_) flush();
}

void Renderer::countQuadFill(const Quad* quads, std::size_t count, bool opaque) {
  const ClipLevel* clip = clipStack_.empty() ? nullptr : &clipStack_.back();
  if (clip && clip->writing) return;
  const float scale2 = contentScale_ * contentScale_;
  double area = 0.0;
  const float w = designSize_.width, h = designSize_.height;
  for (std::size_t i = 0; i < count; ++i) {
    const Quad& q = quads[i];
    // The two triangles bl-br-tl and tl-br-tr, each clipped to the frame.
    const Vec2 bl{q.bl.x, q.bl.y}, br{q.br.x, q.br.y}, tl{q.tl.x, q.tl.y}, tr{q.tr.x, q.tr.y};
    area += 0.5 * (twiceAreaInFrame(bl, br, tl, w, h) + twiceAreaInFrame(tl, br, tr, w, h));
  }
  stats_.filledPixels += area * scale2;
  if (frameUntouched_) {
    frameUntouched_ = false;
    // The first geometry of the frame hides the clear when it is an opaque, upright quad over
    // the whole frame, drawn with the normal blend and without clip or offscreen target.
    const Quad& q = quads[0];
    const float minX = std::min(q.bl.x, q.tl.x), maxX = std::max(q.br.x, q.tr.x);
    const float minY = std::min(q.bl.y, q.br.y), maxY = std::max(q.tl.y, q.tr.y);
    const bool upright =
        q.bl.x == q.tl.x && q.br.x == q.tr.x && q.bl.y == q.br.y && q.tl.y == q.tr.y;
    if (opaque && upright && clipStack_.empty() && scissorStack_.empty() && targetStack_.empty() &&
        vertexCount_ == count * 4 && pendingDefaultProgram_ &&
        pending_.blend == BlendFunc::ALPHA_PREMULTIPLIED && minX <= 0.f && minY <= 0.f &&
        maxX >= designSize_.width && maxY >= designSize_.height)
      pending_.coversFrame = true;
  }
}

void Renderer::drawQuads(const RenderState& state, const Quad* quads, std::size_t count) {
  drawQuads(state, quads, count, AffineTransform::IDENTITY);
}

void Renderer::drawQuads(const RenderState& state, const Quad* quads, std::size_t count,
                         const AffineTransform& toWorld) {
  if (!quads) return;
  const bool identity = isIdentity(toWorld);
  while (count > 0) {
    const std::size_t n = std::min(count, kMaxQuadsPerBatch);
    Vertex* vertexOut = nullptr;
    std::uint16_t* indexOut = nullptr;
    std::uint16_t base = 0;
    if (!submit(state, n * 4, n * 6, true, vertexOut, indexOut, base)) return;
    const auto* in = reinterpret_cast<const Vertex*>(quads);
    if (identity)
      std::memcpy(vertexOut, in, n * sizeof(Quad));
    else
      transformInto(vertexOut, in, n * 4, toWorld);
    writeQuadIndices(indexOut, n, base);
    countQuadFill(reinterpret_cast<const Quad*>(vertexOut), n, state.opaque);
    if (!batchingEnabled_) flush();
    quads += n;
    count -= n;
  }
}

void Renderer::drawTriangles(const RenderState& state, const Vertex* vertices,
                             std::size_t vertexCount, const std::uint16_t* indices,
                             std::size_t indexCount, const AffineTransform& toWorld) {
  if (!vertices || !indices) return;
  Vertex* vertexOut = nullptr;
  std::uint16_t* indexOut = nullptr;
  std::uint16_t base = 0;
  if (!submit(state, vertexCount, indexCount, false, vertexOut, indexOut, base)) return;
  if (isIdentity(toWorld))
    std::memcpy(vertexOut, vertices, vertexCount * sizeof(Vertex));
  else
    transformInto(vertexOut, vertices, vertexCount, toWorld);
  const ClipLevel* clip = clipStack_.empty() ? nullptr : &clipStack_.back();
  const bool counted = !(clip && clip->writing);
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < indexCount; ++i) {
    // An index past the mesh would read another node's vertices; point it at the first one.
    const std::uint16_t index = indices[i] < vertexCount ? indices[i] : 0;
    indexOut[i] = static_cast<std::uint16_t>(base + index);
  }
  if (counted) {
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
      const Vertex& a = vertexOut[indexOut[i] - base];
      const Vertex& b = vertexOut[indexOut[i + 1] - base];
      const Vertex& c = vertexOut[indexOut[i + 2] - base];
      twiceArea += twiceAreaInFrame(Vec2{a.x, a.y}, Vec2{b.x, b.y}, Vec2{c.x, c.y},
                                    designSize_.width, designSize_.height);
    }
    stats_.filledPixels += 0.5 * twiceArea * contentScale_ * contentScale_;
  }
  frameUntouched_ = false;
  if (!batchingEnabled_) flush();
}

void Renderer::addCustomCommand(std::function<void()> command) {
  if (!command) return;
  flush();
  ++stats_.customCommands;
  runCustomCommand(command);
}

Texture2D* Renderer::getOpenBatchTexture() const {
  if (vertexCount_ == 0 || !pending_.texture || !defaultProgramsKnown_ ||
      pending_.program != defaultPrograms_[0])
    return nullptr;
  if (!clipStack_.empty() && clipStack_.back().writing) return nullptr;
  return pending_.texture;
}

void Renderer::flush() {
  settleAppendedQuads();
  if (vertexCount_ == 0) return;
  if (pendingOpaque_ && pendingDefaultProgram_ &&
      pending_.blend == BlendFunc::ALPHA_PREMULTIPLIED) {
    // Opaque over anything is the same colour as replacing it.
    pending_.blend = BlendFunc::DISABLE;
    ++stats_.opaqueDrawCalls;
  }
  drawBatch(pending_, vertices_.data(), vertexCount_, indices_.data(), indexCount_);
  ++stats_.drawCalls;
  vertexCount_ = indexCount_ = 0;
}

// ---- clipping ---------------------------------------------------------------------------------

void Renderer::beginStencilClip(bool inverted, float alphaThreshold) {
  flush();
  ClipLevel level;
  level.inverted = inverted;
  level.alphaThreshold = alphaThreshold;
  level.active = static_cast<int>(clipStack_.size()) < MAX_STENCIL_LAYERS;
  level.writing = true;
  clipStack_.push_back(level);
  if (level.active)
    applyStencil(StencilMode::WRITE, static_cast<int>(clipStack_.size()) - 1, inverted);
}

void Renderer::beginStencilContent() {
  if (clipStack_.empty()) return;
  flush();
  clipStack_.back().writing = false;
  applyTopStencil();
}

void Renderer::endStencilClip() {
  if (clipStack_.empty()) return;
  flush();
  clipStack_.pop_back();
  applyTopStencil();
}

void Renderer::applyTopStencil() {
  // The innermost active level that is drawing content decides; inactive levels (past the
  // limit) leave their parent's clip in place.
  for (int i = static_cast<int>(clipStack_.size()) - 1; i >= 0; --i) {
    const ClipLevel& level = clipStack_[static_cast<std::size_t>(i)];
    if (!level.active) continue;
    applyStencil(level.writing ? StencilMode::WRITE : StencilMode::TEST, i, level.inverted);
    return;
  }
  applyStencil(StencilMode::OFF, 0, false);
}

void Renderer::pushScissor(const Rect& worldRect) {
  flush();
  Rect rect = worldRect;
  if (rect.size.width < 0.f) rect.size.width = 0.f;
  if (rect.size.height < 0.f) rect.size.height = 0.f;
  if (!scissorStack_.empty()) {
    const Rect& outer = scissorStack_.back();
    rect = outer.intersectsRect(rect) ? outer.intersection(rect) : Rect{outer.origin, Size{}};
  }
  scissorStack_.push_back(rect);
  applyScissor(true, rect);
}

void Renderer::popScissor() {
  if (scissorStack_.empty()) return;
  flush();
  scissorStack_.pop_back();
  applyTopScissor();
}

void Renderer::applyTopScissor() {
  if (scissorStack_.empty())
    applyScissor(false, {});
  else
    applyScissor(true, scissorStack_.back());
}

// ---- offscreen targets --------------------------------------------------------------------------

void Renderer::pushRenderTarget(std::uint32_t target, const Size& size, bool clearFirst,
                                const Color4F& clear) {
  flush();
  TargetLevel level;
  level.target = target;
  level.size = designSize_;
  level.scissors.swap(scissorStack_);
  level.clips.swap(clipStack_);
  targetStack_.push_back(std::move(level));
  designSize_ = size;
  setProjection(size);
  bindRenderTarget(target, size, clearFirst, clear);
  applyScissor(false, {});
  applyStencil(StencilMode::OFF, 0, false);
}

void Renderer::popRenderTarget() {
  if (targetStack_.empty()) return;
  flush();
  TargetLevel level = std::move(targetStack_.back());
  targetStack_.pop_back();
  designSize_ = level.size;
  scissorStack_.swap(level.scissors);
  clipStack_.swap(level.clips);
  setProjection(designSize_);
  const std::uint32_t outer = targetStack_.empty() ? 0 : targetStack_.back().target;
  bindRenderTarget(outer, designSize_, false, {});
  applyTopScissor();
  applyTopStencil();
}

}  // namespace engine

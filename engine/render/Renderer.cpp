/*
 * Collects geometry from nodes into batches and hands them to the backend hooks. A draw goes
 * through submit, which resolves the program and reserves room in the draw list, then the vertices
 * are written in world space, and finishQuads or finishTriangles counts the pixels and places the
 * draw. Changes of clip, scissor or target flush first, so queued geometry is drawn under the
 * state it was submitted with. The clip, scissor and target stacks mirror what the backend was
 * last told, and a popped level is restored from them.
 */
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
  // Touching the frame's edge from outside covers no area either.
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
      // A point exactly on the edge is kept here, and the strict comparisons below add no second
      // copy of it.
      if (dp <= 0.f) next[kept++] = p;
      if ((dp < 0.f && dq > 0.f) || (dp > 0.f && dq < 0.f)) {
        // Where pq crosses the edge. For the left edge with p.x = -2 and q.x = 6, dp is 2 and dq
        // is -6, so t = 2 / 8 = 0.25 and the new x is -2 + 8 * 0.25 = 0.
        const float t = dp / (dp - dq);
        next[kept++] = Vec2{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
      }
    }
    count = kept;
    if (count < 3) return 0.0;
    std::copy(next, next + count, polygon);
  }
  // Shoelace sum over the clipped polygon. Its sign depends on the winding, which the absolute
  // value removes.
  double twice = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec2& p = polygon[i];
    const Vec2& q = polygon[(i + 1) % count];
    twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(twice);
}

// `in` and `out` must not overlap: o.x is written before v.x is read again for o.y.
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
  DrawList::writeQuadIndices(out, quadCount, base);
}

namespace {

// At this count, six indices per quad also stay within MAX_BATCH_INDICES, so submit does not
// refuse a full chunk for its size.
constexpr std::size_t kMaxQuadsPerBatch = Renderer::MAX_BATCH_VERTICES / 4;

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// Maps 0..w and 0..h to -1..1 in clip space. With a width of 800 the scale is 0.0025, so x = 400
// lands at 400 * 0.0025 - 1 = 0. An empty size is taken as 1 to avoid dividing by zero.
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
  drawList_.clear();
  // The pointer refers to vertices in the draw list, which has just been emptied.
  appendedQuads_ = nullptr;
  clipStack_.clear();
  scissorStack_.clear();
  targetStack_.clear();
  stats_ = {};
  designSize_ = designSize;
  setProjection(designSize);
  inFrame_ = true;
  defaultProgramsKnown_ = false;
  // The backend may set the content scale in this hook, so framePixels is worked out after it. 800
  // x 600 points at scale 2 make 1,920,000 pixels.
  onBeginFrame(designSize, clear);
  stats_.framePixels =
      static_cast<double>(designSize.width) * designSize.height * contentScale_ * contentScale_;
}

void Renderer::endFrame() {
  flush();
  // Unbalanced clip / scissor / target pushes (a node that threw its visit away half-way)
  // must not leak into the next frame.
  while (!targetStack_.empty()) popRenderTarget();
  // Popping the targets first has put the frame's own clip and scissor stacks back, so these
  // checks see what was left open in the frame itself.
  if (!clipStack_.empty()) {
    clipStack_.clear();
    applyStencil(StencilMode::OFF, 0, false);
  }
  if (!scissorStack_.empty()) {
    scissorStack_.clear();
    applyScissor(false, {});
  }
  stats_.textureBytes = Texture2D::getTotalBytes();
  // Published before onEndFrame, so the backend can already read this frame's counts through
  // getFrameStats.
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

// On success the caller must fill all the vertices and indices it was given and then have them
// finished, because the finish step works on the draw list's last draw. On failure the outputs are
// left untouched and nothing is counted.
bool Renderer::submit(const RenderState& state, std::size_t vertexCount, std::size_t indexCount,
                      bool quads, Vertex*& vertexOut, std::uint16_t*& indexOut,
                      std::uint16_t& base) {
  // Earlier appended quads are finished before room is reserved, since finishQuads looks at the
  // last draw batch, which the reservation may change.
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
    // While a stencil is being shaped with a threshold below 1, the alpha-test program replaces
    // even a program state the caller chose.
    if (clip->alphaThreshold < 1.f) {
      if (!alphaTestState_) {
        alphaTestState_ = GLProgramState::create(
            ShaderCache::getInstance()->getGLProgram(ShaderCache::POSITION_TEXTURE_ALPHA_TEST));
      }
      // The state's version is part of the batch key, so the uniform is set only when the
      // threshold differs. A uniform not found yet counts as different.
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
  if (!defaultProgramsKnown_) {
    // Compared by address for every batch: looked up once a frame.
    const auto* cache = ShaderCache::getInstance();
    defaultPrograms_[0] = cache->getGLProgram(ShaderCache::POSITION_TEXTURE_COLOR);
    defaultPrograms_[1] = cache->getGLProgram(ShaderCache::POSITION_COLOR);
    defaultProgramsKnown_ = true;
  }

  // The batching rule: geometry shares a batch only with geometry of the same texture,
  // program, program state (and its uniform values) and blend; the draw list decides which
  // batch of that state (and keeps within the 16-bit indices).
  DrawList::Key key;
  // The key uses the resolved texture and state, not those in `state`, so a null program state and
  // the built-in one it stands for can share a batch.
  key.texture = texture;
  key.program = program;
  key.programState = programState;
  key.version = programState->getVersion();
  key.blend = state.blend;
  const bool defaultProgram = program == defaultPrograms_[0] || program == defaultPrograms_[1];
  const DrawList::Slot slot =
      drawList_.reserve(key, defaultProgram, vertexCount, indexCount, quads, state.opaque);
  vertexOut = slot.vertices;
  indexOut = slot.indices;
  base = slot.base;

  stats_.vertices += static_cast<std::uint32_t>(vertexCount);
  stats_.triangles += static_cast<std::uint32_t>(indexCount / 3);
  if (quads) stats_.quads += static_cast<std::uint32_t>(vertexCount / 4);
  return true;
}

// The indices are written at once because they depend on `base` alone; two quads take 8 vertices
// and 12 indices. Counting and placing must wait until the caller has written the corners, so the
// quads are only noted here and settled by the next draw or flush.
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
  // Cleared before finishing: with batching off, finishQuads ends in flush, which calls this
  // method again and would count the same quads twice.
  appendedQuads_ = nullptr;
  finishQuads(quads, appendedCount_, appendedOpaque_);
}

// `quads` must point at the world-space copy in the draw list, not at the caller's source. In one
// pass this builds the box used for placement, sums the area inside the frame and looks for a quad
// that hides the rest.
void Renderer::finishQuads(const Quad* quads, std::size_t count, bool opaque) {
  const bool counted = !isWritingStencil();
  const float w = designSize_.width, h = designSize_.height;
  // Only an upright quad of a built-in program drawn straight to the frame, opaque with the
  // normal blend or drawn without blending, replaces everything under it.
  const DrawList::Batch& batch = drawList_.lastDrawBatch();
  const bool mayCover = clipStack_.empty() && scissorStack_.empty() && targetStack_.empty() &&
                        batch.defaultProgram &&
                        ((opaque && batch.key.blend == BlendFunc::ALPHA_PREMULTIPLIED) ||
                         batch.key.blend == BlendFunc::DISABLE);
  DrawList::Box box;
  double area = 0.0;
  double areaBeforeCover = 0.0;
  // `count` means that no cover was found.
  std::size_t cover = count;
  for (std::size_t i = 0; i < count; ++i) {
    const Quad& q = quads[i];
    DrawList::Box b;
    b.minX = std::min(std::min(q.bl.x, q.br.x), std::min(q.tl.x, q.tr.x));
    b.maxX = std::max(std::max(q.bl.x, q.br.x), std::max(q.tl.x, q.tr.x));
    b.minY = std::min(std::min(q.bl.y, q.br.y), std::min(q.tl.y, q.tr.y));
    b.maxY = std::max(std::max(q.bl.y, q.br.y), std::max(q.tl.y, q.tr.y));
    if (i == 0)
      box = b;
    else
      box.add(b);
    if (!counted) continue;
    // The two triangles bl-br-tl and tl-br-tr; only those across the frame's edge are clipped.
    const Vec2 bl{q.bl.x, q.bl.y}, br{q.br.x, q.br.y}, tl{q.tl.x, q.tl.y}, tr{q.tr.x, q.tr.y};
    double twice = 0.0;
    if (b.minX >= 0.f && b.minY >= 0.f && b.maxX <= w && b.maxY <= h)
      twice = std::fabs((br.x - bl.x) * (tl.y - bl.y) - (tl.x - bl.x) * (br.y - bl.y)) +
              std::fabs((br.x - tl.x) * (tr.y - tl.y) - (tr.x - tl.x) * (br.y - tl.y));
    else if (b.maxX > 0.f && b.maxY > 0.f && b.minX < w && b.minY < h)
      twice = twiceAreaInFrame(bl, br, tl, w, h) + twiceAreaInFrame(tl, br, tr, w, h);
    // A box around the frame is not enough, as a rotated quad could leave corners bare; the exact
    // comparisons demand vertical sides and level top and bottom. A later cover replaces an
    // earlier one, so as much as possible is dropped.
    if (mayCover && b.minX <= 0.f && b.minY <= 0.f && b.maxX >= w && b.maxY >= h &&
        q.bl.x == q.tl.x && q.br.x == q.tr.x && q.bl.y == q.br.y && q.tl.y == q.tr.y) {
      cover = i;
      // Taken before the cover's own area is added. In an 800 x 600 frame, areas of 100, 480000
      // (the cover) and 50 sum to 480150, and taking off the 100 leaves 480050.
      areaBeforeCover = area;
    }
    // `twice` holds both triangles at double area: a 100 x 50 quad inside the frame gives 10000,
    // hence 5000.
    area += 0.5 * twice;
  }
  // Areas are in square design points, so the scale to pixels is applied once per axis.
  const double scale2 = static_cast<double>(contentScale_) * contentScale_;
  if (cover < count) {
    // Nothing queued before the cover can show: it is not drawn at all.
    stats_.filledPixels -= drawList_.dropBeforeQuad(cover);
    area -= areaBeforeCover;
  }
  stats_.filledPixels += area * scale2;
  drawList_.noteLastDraw(box, area * scale2);
  placeLastDraw(box);
}

void Renderer::finishTriangles(const Vertex* vertices, std::size_t vertexCount,
                               const std::uint16_t* indices, std::size_t indexCount,
                               std::uint16_t base) {
  // Reading the first vertex relies on submit having refused an empty mesh. The box takes in every
  // vertex, even one that no index uses, so it may be larger than what is drawn but not smaller.
  DrawList::Box box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (std::size_t i = 1; i < vertexCount; ++i)
    box.add(DrawList::Box{vertices[i].x, vertices[i].y, vertices[i].x, vertices[i].y});
  double filled = 0.0;
  if (!isWritingStencil()) {
    double twiceArea = 0.0;
    // One or two indices left over at the end form no triangle and are not counted.
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
      // The indices are already shifted for the batch: with a base of 100, index 103 means
      // vertices[3].
      const Vertex& a = vertices[indices[i] - base];
      const Vertex& b = vertices[indices[i + 1] - base];
      const Vertex& c = vertices[indices[i + 2] - base];
      twiceArea += twiceAreaInFrame(Vec2{a.x, a.y}, Vec2{b.x, b.y}, Vec2{c.x, c.y},
                                    designSize_.width, designSize_.height);
    }
    filled = 0.5 * twiceArea * contentScale_ * contentScale_;
  }
  stats_.filledPixels += filled;
  drawList_.noteLastDraw(box, filled);
  placeLastDraw(box);
}

// Comes after noteLastDraw, because merging compares the box and moves the draw that was just
// recorded.
void Renderer::placeLastDraw(const DrawList::Box& box) {
  if (!batchingEnabled_) {
    flush();
    return;
  }
  // Stencil shapes stay in their order; the stencil phases are short.
  if (!isWritingStencil()) drawList_.mergeLastDraw(box);
}

void Renderer::drawQuads(const RenderState& state, const Quad* quads, std::size_t count) {
  drawQuads(state, quads, count, AffineTransform::IDENTITY);
}

void Renderer::drawQuads(const RenderState& state, const Quad* quads, std::size_t count,
                         const AffineTransform& toWorld) {
  if (!quads) return;
  const bool identity = isIdentity(toWorld);
  // Large counts are split into chunks, each submitted and finished before the next: ten quads
  // over the limit make a full chunk and one of ten. If submit refuses a chunk, the remaining
  // quads are not drawn.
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
    finishQuads(reinterpret_cast<const Quad*>(vertexOut), n, state.opaque);
    quads += n;
    count -= n;
  }
}

// Unlike quads, a mesh is not split, since a triangle may refer to vertices anywhere in it; submit
// refuses one that is too large.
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
  for (std::size_t i = 0; i < indexCount; ++i) {
    // An index past the mesh would read another node's vertices; point it at the first one.
    const std::uint16_t index = indices[i] < vertexCount ? indices[i] : 0;
    indexOut[i] = static_cast<std::uint16_t>(base + index);
  }
  finishTriangles(vertexOut, vertexCount, indexOut, indexCount, base);
}

void Renderer::addCustomCommand(std::function<void()> command) {
  if (!command) return;
  // Without this flush, geometry queued earlier would be drawn over the command's output.
  flush();
  ++stats_.customCommands;
  runCustomCommand(command);
}

void Renderer::setBatchingEnabled(bool enabled) {
  // What is pending goes out before the mode changes, so no queued draw is left behind when
  // batching is switched off during a frame.
  if (inFrame_) flush();
  batchingEnabled_ = enabled;
}

Texture2D* Renderer::getOpenBatchTexture() {
  // Settling can merge the appended quads into an earlier batch or flush them, and either changes
  // which batch is last.
  settleAppendedQuads();
  const DrawList::Batch* last = drawList_.last();
  // Until the first submit of a frame the stored program addresses may be those of the frame
  // before, so they are not compared.
  if (!last || !last->key.texture || !defaultProgramsKnown_ ||
      last->key.program != defaultPrograms_[0] || isWritingStencil())
    return nullptr;
  return last->key.texture;
}

void Renderer::flush() {
  // Must run before the loop, as it can still drop, merge or draw batches. With an empty list the
  // rest does nothing, which lets state changes call flush freely.
  settleAppendedQuads();
  for (std::size_t i = 0; i < drawList_.size(); ++i) {
    const DrawList::Batch& queued = drawList_[i];
    Batch batch;
    batch.texture = queued.key.texture;
    batch.program = queued.key.program;
    batch.programState = queued.key.programState;
    batch.blend = queued.key.blend;
    batch.quadIndices = queued.quadIndices;
    batch.coversFrame = queued.coversFrame;
    // Limited to built-in programs: a custom one may output translucent pixels from geometry
    // marked opaque.
    if (queued.opaque && queued.defaultProgram && batch.blend == BlendFunc::ALPHA_PREMULTIPLIED) {
      // Opaque over anything is the same colour as replacing it.
      batch.blend = BlendFunc::DISABLE;
      ++stats_.opaqueDrawCalls;
    }
    drawBatch(batch, queued.vertices.data(), queued.vertexCount, queued.indices.data(),
              queued.indexCount);
    ++stats_.drawCalls;
  }
  drawList_.clear();
}

// ---- clipping ---------------------------------------------------------------------------------

void Renderer::beginStencilClip(bool inverted, float alphaThreshold) {
  flush();
  ClipLevel level;
  level.inverted = inverted;
  level.alphaThreshold = alphaThreshold;
  // Tested before the push, so depths 0 to 7 are active and a ninth nested level is not.
  level.active = static_cast<int>(clipStack_.size()) < MAX_STENCIL_LAYERS;
  level.writing = true;
  clipStack_.push_back(level);
  // The layer is the level's position in the stack, so the outermost clip writes layer 0. An
  // inactive level leaves the stencil as it is, and submit refuses its shapes.
  if (level.active)
    applyStencil(StencilMode::WRITE, static_cast<int>(clipStack_.size()) - 1, inverted);
}

void Renderer::beginStencilContent() {
  if (clipStack_.empty()) return;
  // The shapes must reach the backend while the level is still marked as writing; after the change
  // they would be taken for content.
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
  // A negative size becomes an empty rectangle, which lets nothing through.
  if (rect.size.width < 0.f) rect.size.width = 0.f;
  if (rect.size.height < 0.f) rect.size.height = 0.f;
  if (!scissorStack_.empty()) {
    const Rect& outer = scissorStack_.back();
    // The stack holds rectangles already intersected with their parents, so a pop can apply the
    // one below as it stands. An outer span of 0 to 100 and an inner one of 50 to 150 give 50 to
    // 100. Without overlap the result is empty but still enabled, so nothing shows.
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
  // Swapping with the new level's empty vectors saves the outer stacks and starts the target with
  // none, so clip depth and layers count from 0 inside it.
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
  // Must come before the size, stacks and binding change, since what is pending belongs to the
  // inner target.
  flush();
  TargetLevel level = std::move(targetStack_.back());
  targetStack_.pop_back();
  designSize_ = level.size;
  // Clips or scissors still open inside the target move into `level` and disappear with it.
  scissorStack_.swap(level.scissors);
  clipStack_.swap(level.clips);
  setProjection(designSize_);
  const std::uint32_t outer = targetStack_.empty() ? 0 : targetStack_.back().target;
  // The outer target is bound without clearing, so what was drawn there before the push remains.
  bindRenderTarget(outer, designSize_, false, {});
  // Applied after the bind, because the rectangle is in points of the target now current.
  applyTopScissor();
  applyTopStencil();
}

}  // namespace engine

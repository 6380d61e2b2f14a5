#include "engine/render/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/render/CoverageMap.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createRef<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) { return createRef<Sprite>(filename); }

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  return createRef<Sprite>(filename, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) { return createRef<Sprite>(texture); }

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  return createRef<Sprite>(texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createRef<Sprite>(frame); }

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  programState_ = GLProgramState::getOrCreateWithGLProgramName(ShaderCache::POSITION_TEXTURE_COLOR);
  standardProgram_ = true;
  geometryDirty_ = true;
  return true;
}

bool Sprite::init(const std::string& filename) {
  if (!init()) return false;
  if (!showFile(filename))
    Logger::writef(LogLevel::WARNING, "render",
                   "Sprite: no image \"%s\" (check the name and the search paths)",
                   filename.c_str());
  return true;
}

bool Sprite::init(const std::string& filename, const Rect& rect) {
  if (!init(filename)) return false;
  if (!texture_) return true;
  if (!packedPath_.empty()) {
    // The rectangle is in the picture; the picture sits somewhere on its page.
    setTextureRect(Rect{rect.origin + rect_.origin, rect.size});
    return true;
  }
  setTextureRect(rect);
  return true;
}

bool Sprite::showFile(const std::string& filename) {
  TextureCache* cache = TextureCache::getInstance();
  if (const auto* packed = cache->findPacked(filename)) {
    texture_ = packed->page;
    setTextureRect(packed->rect, false);
    packedPath_ = TextureCache::keyFor(filename);
    // A page's own picture (a recoloured copy) has no file: its name is its path.
    if (packedPath_.empty()) packedPath_ = filename;
    regionOpaque_ = packed->opaque;
    return true;
  }
  Texture2D* texture = cache->addImage(filename);
  setTexture(texture);
  return texture != nullptr;
}

bool Sprite::init(Texture2D* texture) {
  if (!texture) return false;
  return init(texture, Rect{Vec2::ZERO, texture->getContentSize()}, false);
}

bool Sprite::init(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!texture || !init()) return false;
  texture_ = texture;
  setTextureRect(rect, rotated);
  return true;
}

bool Sprite::init(SpriteFrame* frame) {
  if (!frame || !init(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
  packedPath_ = frame->getPackedPath();
  regionOpaque_ = frame->isPackedOpaque();
  return true;
}

void Sprite::setTexture(Texture2D* texture) {
  texture_ = texture;
  packedPath_.clear();
  regionOpaque_ = false;
  setTextureRect(texture ? Rect{Vec2::ZERO, texture->getContentSize()} : Rect{}, false);
}

void Sprite::setTexture(const std::string& filename) { showFile(filename); }

const std::string& Sprite::getTexturePath() const {
  if (!packedPath_.empty() || !texture_) return packedPath_;
  return texture_->getPath();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false); }

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
  rect_ = rect;
  rotated_ = rotated;
  setContentSize(rect.size);
  geometryDirty_ = true;
  setTransformDirty();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  texture_ = frame->getTexture();
  packedPath_ = frame->getPackedPath();
  regionOpaque_ = frame->isPackedOpaque();
  setTextureRect(frame->getRect(), frame->isRotated());
}

SpriteFrame* Sprite::getSpriteFrame() const {
  return texture_ ? SpriteFrame::createWithTexture(texture_.get(), rect_, rotated_) : nullptr;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
         frame->isRotated() == rotated_;
}

void Sprite::setFlippedX(bool flipped) {
  if (flippedX_ == flipped) return;
  flippedX_ = flipped;
  geometryDirty_ = true;
}

void Sprite::setFlippedY(bool flipped) {
  if (flippedY_ == flipped) return;
  flippedY_ = flipped;
  geometryDirty_ = true;
}

void Sprite::setGLProgramState(GLProgramState* state) {
  GLProgramState* standard =
      GLProgramState::getOrCreateWithGLProgramName(ShaderCache::POSITION_TEXTURE_COLOR);
  programState_ = state ? state : standard;
  // Another program may sample around its texels (or not at all): it draws the whole quad.
  standardProgram_ = programState_.get() == standard;
}

void Sprite::regionTexCoords(const Rect& region, float uv[4][2]) const {
  const float tw = texture_ ? texture_->getContentSize().width : 1.f;
  const float th = texture_ ? texture_->getContentSize().height : 1.f;
  enum { BL, BR, TL, TR };
  // The region as stored: turned 90° clockwise when rotated.
  const float storedW = rotated_ ? region.size.height : region.size.width;
  const float storedH = rotated_ ? region.size.width : region.size.height;
  const float u0 = region.origin.x / tw, u1 = (region.origin.x + storedW) / tw;
  const float v0 = region.origin.y / th, v1 = (region.origin.y + storedH) / th;
  float corners[4][2];
  if (!rotated_) {
    corners[BL][0] = u0, corners[BL][1] = v1;
    corners[BR][0] = u1, corners[BR][1] = v1;
    corners[TL][0] = u0, corners[TL][1] = v0;
    corners[TR][0] = u1, corners[TR][1] = v0;
  } else {
    // Upright top-left was stored at the region's top-right, and so on round the corners.
    corners[BL][0] = u0, corners[BL][1] = v0;
    corners[BR][0] = u0, corners[BR][1] = v1;
    corners[TL][0] = u1, corners[TL][1] = v0;
    corners[TR][0] = u1, corners[TR][1] = v1;
  }
  int map[4] = {BL, BR, TL, TR};
  if (flippedX_) {
    std::swap(map[BL], map[BR]);
    std::swap(map[TL], map[TR]);
  }
  if (flippedY_) {
    std::swap(map[BL], map[TL]);
    std::swap(map[BR], map[TR]);
  }
  for (int i = 0; i < 4; ++i) {
    uv[i][0] = corners[map[i]][0];
    uv[i][1] = corners[map[i]][1];
  }
}

void Sprite::updateQuad() {
  const float w = rect_.size.width, h = rect_.size.height;
  quad_.bl.x = 0.f, quad_.bl.y = 0.f;
  quad_.br.x = w, quad_.br.y = 0.f;
  quad_.tl.x = 0.f, quad_.tl.y = h;
  quad_.tr.x = w, quad_.tr.y = h;
  float uv[4][2];
  regionTexCoords(rect_, uv);
  Vertex* v[4] = {&quad_.bl, &quad_.br, &quad_.tl, &quad_.tr};
  for (int i = 0; i < 4; ++i) {
    v[i]->u = uv[i][0];
    v[i]->v = uv[i][1];
  }
  geometryDirty_ = false;
  updateTrim();
}

void Sprite::updateTrim() {
  const auto* coverage = texture_ ? &texture_->getCoverage() : nullptr;
  if (!coverage || !*coverage) {
    if (trim_.getSource()) trim_.clear();
    return;
  }
  TrimmedQuads::Region region;
  region.rect = rect_;
  region.rotated = rotated_;
  region.flippedX = flippedX_;
  region.flippedY = flippedY_;
  region.texelScale = texture_->getContentScale();
  region.textureSize = texture_->getContentSize();
  trim_.cut(*coverage, region);
}

void Sprite::updateQuadColor() {
  const Color4B color = premultiplied(getDisplayedColor(), getDisplayedOpacity());
  if (color == quadColor_ && quad_.bl.color == color) return;
  quadColor_ = color;
  quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = color;
}

const Quad& Sprite::getQuad() {
  if (geometryDirty_) updateQuad();
  updateQuadColor();
  return quad_;
}

bool Sprite::checkVisibility(Renderer* renderer, const AffineTransform& transform,
                             std::uint32_t flags) {
  if (!renderer) return false;
  if ((flags & VISIT_TRANSFORM_DIRTY) || geometryDirty_ ||
      cullDesignSize_ != renderer->getDesignSize()) {
    cullDesignSize_ = renderer->getDesignSize();
    insideFrame_ = renderer->isVisibleInFrame(transform.apply(Rect{Vec2::ZERO, getContentSize()}));
  }
  return insideFrame_;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) {
  (void)flags;
  if (!renderer || !texture_ || rect_.size.isEmpty()) return;
  if (geometryDirty_) updateQuad();
  updateQuadColor();
  // The corners go to world space once: the culling test and the batch both use them.
  const auto world = [&transform](const Vertex& v, Vertex& out) {
    out.x = transform.a * v.x + transform.c * v.y + transform.tx;
    out.y = transform.b * v.x + transform.d * v.y + transform.ty;
    out.color = v.color;
    out.u = v.u;
    out.v = v.v;
  };
  Quad q;
  world(quad_.bl, q.bl);
  world(quad_.br, q.br);
  world(quad_.tl, q.tl);
  world(quad_.tr, q.tr);
  const float minX = std::min(std::min(q.bl.x, q.br.x), std::min(q.tl.x, q.tr.x));
  const float maxX = std::max(std::max(q.bl.x, q.br.x), std::max(q.tl.x, q.tr.x));
  const float minY = std::min(std::min(q.bl.y, q.br.y), std::min(q.tl.y, q.tr.y));
  const float maxY = std::max(std::max(q.bl.y, q.br.y), std::max(q.tl.y, q.tr.y));
  const Size& frame = renderer->getDesignSize();
  if (maxX < 0.f || maxY < 0.f || minX > frame.width || minY > frame.height) return;
  RenderState state;
  state.texture = texture_.get();
  state.programState = programState_.get();
  state.blend = blend_;
  state.opaque = quadColor_.a == 255 && (regionOpaque_ || texture_->isOpaque());
  // A replaced coverage map (the texture was redrawn) cuts the pieces anew.
  if (texture_->getCoverage().get() != trim_.getSource()) updateTrim();
  // Blends that leave the frame as it is where the texels are transparent may skip them. Only
  // an upright transform keeps the pieces watertight: where a piece's corner lies on another's
  // edge, a turned edge and a corner computed on their own can part by a pixel's fraction.
  // A stencil counts the whole rectangle (below an alpha threshold of 1, only its texels'
  // alpha decides, so nothing is gained there either): stencils draw whole.
  if (trim_.isActive() && standardProgram_ && transform.b == 0.f && transform.c == 0.f &&
      (blend_.dst == BlendFunc::ONE_MINUS_SRC_ALPHA || blend_.dst == BlendFunc::ONE) &&
      !renderer->isWritingStencil()) {
    drawTrimmed(renderer, transform, state);
    return;
  }
  if (Quad* out = renderer->appendQuads(state, 1)) *out = q;
}

void Sprite::drawTrimmed(Renderer* renderer, const AffineTransform& transform, RenderState state) {
  const std::vector<Quad>& pieces = trim_.getQuads();
  if (pieces.empty()) return;
  // Through the same transform as the whole quad, from the same local numbers: pieces that
  // share an edge share its world coordinates exactly.
  const auto world = [&transform, this](const Vertex& v, Vertex& out) {
    out.x = transform.a * v.x + transform.c * v.y + transform.tx;
    out.y = transform.b * v.x + transform.d * v.y + transform.ty;
    out.color = quadColor_;
    out.u = v.u;
    out.v = v.v;
  };
  const auto write = [&](const RenderState& with, std::size_t from, std::size_t to) {
    const std::size_t limit = Renderer::MAX_BATCH_VERTICES / 4;
    while (from < to) {
      const std::size_t n = std::min(to - from, limit);
      Quad* out = renderer->appendQuads(with, n);
      if (!out) return;
      for (std::size_t i = 0; i < n; ++i) {
        const Quad& in = pieces[from + i];
        world(in.bl, out[i].bl);
        world(in.br, out[i].br);
        world(in.tl, out[i].tl);
        world(in.tr, out[i].tr);
      }
      from += n;
    }
  };
  std::size_t first = 0;
  // Opaque cells of a fully opaque sprite overwrite the frame: without blending they are
  // cheaper to fill, and the change of blend makes them a batch of their own.
  if (trim_.getOpaqueCount() > 0 && quadColor_.a == 255 &&
      blend_ == BlendFunc::ALPHA_PREMULTIPLIED) {
    RenderState solid = state;
    solid.blend = BlendFunc::DISABLE;
    solid.opaque = true;
    write(solid, 0, trim_.getOpaqueCount());
    first = trim_.getOpaqueCount();
  }
  write(state, first, pieces.size());
}

}  // namespace engine

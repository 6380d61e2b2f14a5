/*
 * Cuts a texture region into at most nine quads that fill the node's content size, and hands them
 * to the renderer. The setters store their values and raise geometryDirty_; the next visible
 * draw() has updateQuad() rebuild quads_ from rect_, the insets and the content size, then paints
 * the vertex colours. Insets are kept as given and fitted to the region whenever effectiveInsets()
 * reads them. Setting a region resets the content size, so the wanted size has to be set after it.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() { return createRef<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
  return createRef<Scale9Sprite>(filename);
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect,
                                   const Rect& capInsets) {
  return createRef<Scale9Sprite>(filename, rect, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& filename) {
  return createRef<Scale9Sprite>(capInsets, filename);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  return createRef<Scale9Sprite>(frame, capInsets);
}

bool Scale9Sprite::init(const std::string& filename, const Rect& rect, const Rect& capInsets) {
  if (!Sprite::init(filename)) return false;
  // A missing image still initialises the sprite, just without a texture, so there is no region to
  // narrow. An empty rectangle keeps the whole picture.
  if (getTexture() && !rect.size.isEmpty()) setTextureRect(rect);
  setCapInsets(capInsets);
  return true;
}

bool Scale9Sprite::init(const Rect& capInsets, const std::string& filename) {
  if (!Sprite::init(filename)) return false;
  setCapInsets(capInsets);
  return true;
}

// Fails for a null frame and for a frame without a texture, unlike the file variants, which
// succeed without an image.
bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
  if (!Sprite::init(frame)) return false;
  setCapInsets(capInsets);
  return true;
}

bool Scale9Sprite::init() { return Sprite::init(); }

void Scale9Sprite::setCapInsets(const Rect& insets) {
  capInsets_ = insets;
  geometryDirty_ = true;
}

Rect Scale9Sprite::effectiveInsets() const {
  // With the default insets a 30 x 60 region gives left 10, top 20 and a 10 x 20 centre, which
  // leaves right 10 and bottom 20.
  const Size& region = rect_.size;
  if (capInsets_ == Rect::ZERO)
    return {region.width / 3.f, region.height / 3.f, region.width / 3.f, region.height / 3.f};
  // Keep the centre inside the region.
  Rect r = capInsets_;
  // The origin is clamped first because the limits for the size depend on it. In a region 30 wide,
  // x = 20 with width 15 becomes width 10, so the right inset is 0 and not negative.
  r.origin.x = std::clamp(r.origin.x, 0.f, region.width);
  r.origin.y = std::clamp(r.origin.y, 0.f, region.height);
  r.size.width = std::clamp(r.size.width, 0.f, region.width - r.origin.x);
  r.size.height = std::clamp(r.size.height, 0.f, region.height - r.origin.y);
  return r;
}

float Scale9Sprite::getInsetLeft() const { return effectiveInsets().origin.x; }
float Scale9Sprite::getInsetTop() const { return effectiveInsets().origin.y; }
float Scale9Sprite::getInsetRight() const {
  const Rect r = effectiveInsets();
  return rect_.size.width - r.getMaxX();
}
float Scale9Sprite::getInsetBottom() const {
  const Rect r = effectiveInsets();
  return rect_.size.height - r.getMaxY();
}

// Reads the other three insets before storing, which turns a default middle third into explicit
// numbers. Region width 30, value 5: right stays 10 and the centre becomes 15. With value 25 the
// centre would be -5; it is clamped to 0 when read, and the right inset gives way to 5. The centre
// is computed from the current region, so the region must be set beforehand.
void Scale9Sprite::setInsetLeft(float value) {
  const float right = getInsetRight(), top = getInsetTop(), bottom = getInsetBottom();
  setCapInsets({value, top, rect_.size.width - value - right, rect_.size.height - top - bottom});
}
void Scale9Sprite::setInsetTop(float value) {
  const float left = getInsetLeft(), right = getInsetRight(), bottom = getInsetBottom();
  setCapInsets({left, value, rect_.size.width - left - right, rect_.size.height - value - bottom});
}
// Left and top stay where they are; only the width of the centre absorbs the change.
void Scale9Sprite::setInsetRight(float value) {
  const float left = getInsetLeft(), top = getInsetTop(), bottom = getInsetBottom();
  setCapInsets({left, top, rect_.size.width - left - value, rect_.size.height - top - bottom});
}
void Scale9Sprite::setInsetBottom(float value) {
  const float left = getInsetLeft(), right = getInsetRight(), top = getInsetTop();
  setCapInsets({left, top, rect_.size.width - left - right, rect_.size.height - top - value});
}

void Scale9Sprite::setRenderingType(RenderingType type) {
  if (renderingType_ == type) return;
  renderingType_ = type;
  geometryDirty_ = true;
}

// Quad positions here follow the content size, whereas a plain sprite's follow rect_, so a resize
// has to rebuild them.
void Scale9Sprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  geometryDirty_ = true;
}

void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated) {
  // A new region shows at its own size, as for a plain sprite.
  Sprite::setTextureRect(rect, rotated);
  geometryDirty_ = true;
}

void Scale9Sprite::updateQuad() {
  // Cleared before the early return: without a texture or with an empty size, quads_ stays empty
  // and draw() skips the sprite until a setter raises the flag again.
  geometryDirty_ = false;
  quads_.clear();
  const Size& size = getContentSize();
  if (!texture_ || rect_.size.isEmpty() || size.isEmpty()) return;
  const float tw = texture_->getContentSize().width;
  const float th = texture_->getContentSize().height;

  if (renderingType_ == RenderingType::SIMPLE || rotated_) {
    // Stretch the whole region (rotated regions are not sliced).
    float uv[4][2];
    // The coordinates already account for rotation and flipping, so this branch returns before the
    // mirroring below.
    regionTexCoords(rect_, uv);
    Quad q;
    q.bl = {0.f, 0.f, {}, uv[0][0], uv[0][1]};
    q.br = {size.width, 0.f, {}, uv[1][0], uv[1][1]};
    q.tl = {0.f, size.height, {}, uv[2][0], uv[2][1]};
    q.tr = {size.width, size.height, {}, uv[3][0], uv[3][1]};
    quads_.push_back(q);
    return;
  }

  const Rect insets = effectiveInsets();
  float left = insets.origin.x, top = insets.origin.y;
  float right = rect_.size.width - insets.getMaxX();
  float bottom = rect_.size.height - insets.getMaxY();
  // Texture columns / rows of the slices (rows from the top of the region).
  const float tx[4] = {rect_.origin.x, rect_.origin.x + left,
                       rect_.origin.x + rect_.size.width - right,
                       rect_.origin.x + rect_.size.width};
  const float ty[4] = {rect_.origin.y, rect_.origin.y + top,
                       rect_.origin.y + rect_.size.height - bottom,
                       rect_.origin.y + rect_.size.height};
  // Corners shrink together when the size is smaller than they are.
  const float sx =
      left + right > size.width && left + right > 0.f ? size.width / (left + right) : 1.f;
  const float sy =
      top + bottom > size.height && top + bottom > 0.f ? size.height / (top + bottom) : 1.f;
  // Done after tx and ty are fixed, so a shrunken corner still shows all its texels. With left and
  // right 10 each and a width of 10, sx is 0.5, both corners become 5 wide and the middle column
  // has no width left.
  left *= sx, right *= sx, top *= sy, bottom *= sy;
  // Example: a region 30 wide at x = 100 with insets of 10 has tx = 100, 110, 120, 130. At content
  // width 90, px = 0, 10, 80, 90, so the middle 10 texels stretch over 70 units.
  const float px[4] = {0.f, left, size.width - right, size.width};
  // Positions bottom-up: y index 0 is the bottom edge, which is texture row ty[3].
  const float py[4] = {0.f, bottom, size.height - top, size.height};

  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const float x0 = px[col], x1 = px[col + 1];
      const float y0 = py[row], y1 = py[row + 1];
      // Zero insets and fully shrunken centres give slices without area; they are dropped, so
      // quads_ can hold fewer than nine.
      if (x1 - x0 <= 0.f || y1 - y0 <= 0.f) continue;
      const float u0 = tx[col] / tw, u1 = tx[col + 1] / tw;
      // Bottom of this slice in the texture is the lower texel row.
      const float vBottom = ty[3 - row] / th, vTop = ty[2 - row] / th;
      Quad q;
      q.bl = {x0, y0, {}, u0, vBottom};
      q.br = {x1, y0, {}, u1, vBottom};
      q.tl = {x0, y1, {}, u0, vTop};
      q.tr = {x1, y1, {}, u1, vTop};
      quads_.push_back(q);
    }
  }
  // Flipping mirrors the geometry with its texture coordinates: a mirror image of the
  // whole nine-slice, corners included.
  if (flippedX_ || flippedY_) {
    // With width 90, a left corner spanning 0 to 10 moves to 90 to 80. Each bl then lies on the
    // other side of its br, so corner names no longer tell positions after a flip.
    for (auto& q : quads_) {
      for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        if (flippedX_) v->x = size.width - v->x;
        if (flippedY_) v->y = size.height - v->y;
      }
    }
  }
  // Makes draw() repaint the new quads, whose vertices have no colour set yet.
  slicedColor_ = Color4B{0, 0, 0, 0};
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) {
  if (!renderer || !texture_) return;
  // Must come before updateQuad(): the visibility test reads geometryDirty_ to notice a changed
  // size, and updateQuad() clears it.
  if (!checkVisibility(renderer, transform, flags)) return;
  if (geometryDirty_) updateQuad();
  if (quads_.empty()) return;
  const Color4B color = premultiplied(getDisplayedColor(), getDisplayedOpacity());
  // The first vertex is compared too, because the SIMPLE branch rebuilds quads without resetting
  // slicedColor_.
  if (color != slicedColor_ || quads_.front().bl.color != color) {
    for (auto& q : quads_) q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
    slicedColor_ = color;
  }
  RenderState state;
  state.texture = texture_.get();
  state.programState = getGLProgramState();
  state.blend = getBlendFunc();
  renderer->drawQuads(state, quads_.data(), quads_.size(), transform);
}

}  // namespace engine

/*
 * Makes frames from files or from textures already at hand. The file factories ask the texture
 * cache for a packed picture first, and load the file as a texture of its own when there is none.
 * A frame of a packed picture gets its path and opaque flag after init has accepted the page, and
 * cloning carries both along.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Create.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  TextureCache* cache = TextureCache::getInstance();
  if (const auto* packed = cache->findPacked(filename)) {
    // The rectangle counts from the picture's corner: (10, 5) in a picture packed at (256, 128)
    // becomes (266, 133) on the page.
    SpriteFrame* frame =
        createWithTexture(packed->page.get(), Rect{rect.origin + packed->rect.origin, rect.size});
    if (frame) {
      frame->packedPath_ = TextureCache::keyFor(filename);
      // A page's own picture (a recoloured copy) has no file: its name is its path.
      if (frame->packedPath_.empty()) frame->packedPath_ = filename;
      frame->packedOpaque_ = packed->opaque;
    }
    return frame;
  }
  Texture2D* texture = cache->addImage(filename);
  if (!texture) return nullptr;
  return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::create(const std::string& filename) {
  // Starts at zero because the other overload adds the picture's place on the page; passing the
  // packed rectangle itself would add it twice.
  if (const auto* packed = TextureCache::getInstance()->findPacked(filename))
    return create(filename, Rect{Vec2::ZERO, packed->rect.size});
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return nullptr;
  return createWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()});
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  return createRef<SpriteFrame>(texture, rect, rotated);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!texture) return false;
  texture_ = texture;
  rect_ = rect;
  rotated_ = rotated;
  return true;
}

// The region and rotation stay as they were, while the packed path and opaque flag described the
// old texture and go with it.
void SpriteFrame::setTexture(Texture2D* texture) {
  texture_ = texture;
  packedPath_.clear();
  packedOpaque_ = false;
}

SpriteFrame* SpriteFrame::clone() const {
  SpriteFrame* frame = createRef<SpriteFrame>();
  frame->texture_ = texture_;
  frame->rect_ = rect_;
  frame->rotated_ = rotated_;
  frame->packedPath_ = packedPath_;
  frame->packedOpaque_ = packedOpaque_;
  return frame;
}

}  // namespace engine

#include "engine/render/SpriteFrame.h"

#include "engine/base/Create.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return nullptr;
  return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::create(const std::string& filename) {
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

void SpriteFrame::setTexture(Texture2D* texture) { texture_ = texture; }

SpriteFrame* SpriteFrame::clone() const {
  SpriteFrame* frame = createRef<SpriteFrame>();
  frame->texture_ = texture_;
  frame->rect_ = rect_;
  frame->rotated_ = rotated_;
  return frame;
}

}  // namespace engine

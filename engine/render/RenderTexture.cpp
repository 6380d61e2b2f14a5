/*
 * Renders nodes into a texture and shows that texture through a child sprite. init builds the
 * texture, the sprite and the device's render target; begin pushes the target on a renderer, and
 * end pops it from the same one. Since targets form a stack, overlapping begin/end pairs of
 * several objects must nest.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
  return createRef<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
  if (width <= 0 || height <= 0 || !Node::init()) return false;
  auto* texture = new Texture2D();
  const bool ok = texture->initWithSize(width, height);
  texture_ = texture;
  // texture_ holds its own reference, so the one from `new` is given back, also when initWithSize
  // failed.
  texture->release();
  if (!ok) return false;
  setContentSize(texture_->getContentSize());
  sprite_ = Sprite::createWithTexture(texture_.get());
  // GL fills the target from its bottom row up: flipping shows it upright.
  sprite_->setFlippedY(true);
  sprite_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  addChild(sprite_);
  // The first target is made by the same path that rebuilds it after a context loss.
  restoreDeviceObjects();
  return true;
}

RenderTexture::~RenderTexture() {
  if (target_) {
    if (auto* device = GraphicsDevice::current()) device->deleteRenderTarget(target_);
  }
}

// The handle is forgotten, not deleted: it belonged to the lost context. Zero also lets
// restoreDeviceObjects create a new one.
void RenderTexture::releaseDeviceObjects() { target_ = 0; }

void RenderTexture::restoreDeviceObjects() {
  auto* device = GraphicsDevice::current();
  if (target_ || !device || !texture_) return;
  // The texture restores itself first (it was created earlier); it must have a name.
  texture_->restoreDeviceObjects();
  if (texture_->getName())
    target_ = device->createRenderTarget(texture_->getName(), texture_->getPixelsWide(),
                                         texture_->getPixelsHigh());
}

bool RenderTexture::begin(Renderer* renderer, const Color4F& clear, bool clearFirst) {
  // A second begin before end is refused, as active_ can remember one renderer.
  if (active_) return false;
  Renderer* target = renderer ? renderer : Director::getInstance()->getRenderer();
  // With a device but no target, drawing would land in the frame.
  if (!target || (GraphicsDevice::current() && !target_)) return false;
  active_ = target;
  active_->pushRenderTarget(target_, texture_->getContentSize(), clearFirst, clear);
  return true;
}

void RenderTexture::end() {
  if (!active_) return;
  active_->popRenderTarget();
  active_ = nullptr;
}

void RenderTexture::renderNode(Node* node, Renderer* renderer, const Color4F& clear) {
  if (!node) return;
  if (!begin(renderer, clear, true)) return;
  node->visit(active_, AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
  end();
}

}  // namespace engine

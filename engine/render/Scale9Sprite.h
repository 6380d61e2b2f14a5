#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace engine {

// A sprite that stretches to its content size. SIMPLE stretches the whole image; SLICE keeps
// the four corners at their size, stretches the edges along their length and the centre both
// ways (nine-slice).
//
// Cap insets are a rectangle in the image region's texels, from its TOP-LEFT: origin = left and
// top insets, size = the stretchable centre. A zero rectangle means the middle third.
// When the content size is smaller than the corners, the corners shrink to fit.
class Scale9Sprite : public Sprite {
 public:
  enum class RenderingType { SIMPLE, SLICE };

  static Scale9Sprite* create();
  // Sliced with the default (middle third) insets.
  static Scale9Sprite* create(const std::string& filename);
  static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
  static Scale9Sprite* create(const Rect& capInsets, const std::string& filename);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

  Scale9Sprite() = default;

  using Sprite::init;
  bool init() override;
  bool init(const std::string& filename, const Rect& rect, const Rect& capInsets);
  bool init(const Rect& capInsets, const std::string& filename);
  bool init(SpriteFrame* frame, const Rect& capInsets);

  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }
  void setInsetLeft(float value);
  void setInsetTop(float value);
  void setInsetRight(float value);
  void setInsetBottom(float value);
  float getInsetLeft() const;
  float getInsetTop() const;
  float getInsetRight() const;
  float getInsetBottom() const;

  void setRenderingType(RenderingType type);
  RenderingType getRenderingType() const { return renderingType_; }
  // True = SLICE, false = SIMPLE.
  void setScale9Enabled(bool enabled) {
    setRenderingType(enabled ? RenderingType::SLICE : RenderingType::SIMPLE);
  }
  bool isScale9Enabled() const { return renderingType_ == RenderingType::SLICE; }

  void setPreferredSize(const Size& size) { setContentSize(size); }
  const Size& getPreferredSize() const { return getContentSize(); }
  // The region's own size.
  const Size& getOriginalSize() const { return rect_.size; }
  void setContentSize(const Size& size) override;

  void setTextureRect(const Rect& rect, bool rotated) override;
  using Sprite::setTextureRect;

  void draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) override;
  std::size_t getQuadCount() const { return quads_.size(); }

 protected:
  void updateQuad() override;

 private:
  // Insets in effect: the given ones, or the middle third.
  Rect effectiveInsets() const;

  Rect capInsets_;
  RenderingType renderingType_ = RenderingType::SLICE;
  std::vector<Quad> quads_;
  Color4B slicedColor_{255, 255, 255, 255};
};

}  // namespace engine

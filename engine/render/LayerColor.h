#pragma once

#include "engine/core/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace engine {

// A rectangle of one colour (the node's colour and opacity), by default as large as the
// window. As layers do, it is positioned by its bottom-left corner (the anchor (0.5, 0.5) is
// only the pivot for scale and rotation).
class LayerColor : public Node {
 public:
  // Transparent black, window-sized.
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  LayerColor() = default;

  bool init() override;
  virtual bool init(const Color4B& color, float width, float height);
  bool init(const Color4B& color);

  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) override;

 protected:
  // Premultiplied colours of the corners (bl, br, tl, tr).
  virtual void cornerColors(Color4B out[4]) const;

  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

// A colour layer whose colour runs from a start colour to an end colour along a direction
// (default (0, -1): start at the top, end at the bottom).
class LayerGradient : public LayerColor {
 public:
  static LayerGradient* create(const Color4B& start, const Color4B& end);
  static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
  LayerGradient() = default;

  bool init(const Color4B& start, const Color4B& end, const Vec2& direction);

  void setStartColor(const Color3B& color) { startColor_ = color; }
  const Color3B& getStartColor() const { return startColor_; }
  void setEndColor(const Color3B& color) { endColor_ = color; }
  const Color3B& getEndColor() const { return endColor_; }
  void setStartOpacity(std::uint8_t opacity) { startOpacity_ = opacity; }
  std::uint8_t getStartOpacity() const { return startOpacity_; }
  void setEndOpacity(std::uint8_t opacity) { endOpacity_ = opacity; }
  std::uint8_t getEndOpacity() const { return endOpacity_; }
  void setVector(const Vec2& direction) { direction_ = direction; }
  const Vec2& getVector() const { return direction_; }

 protected:
  void cornerColors(Color4B out[4]) const override;

 private:
  Color3B startColor_;
  Color3B endColor_;
  std::uint8_t startOpacity_ = 255;
  std::uint8_t endOpacity_ = 255;
  Vec2 direction_{0.f, -1.f};
};

}  // namespace engine

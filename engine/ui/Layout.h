#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class LayerColor;
class LayerGradient;
}  // namespace engine

namespace engine::ui {

// A container widget: an optional background colour (solid or gradient) with an opacity of its
// own, optional clipping of its children at its rectangle, and an optional arrangement of its
// children in a column or a row.
//
// The background is drawn under every child (also those with a negative z-order) and is not a
// child itself. Its opacity multiplies with the layout's displayed opacity, so fading the
// layout fades the background.
//
// Clipping uses the renderer's scissor with the layout's rectangle in world space (axis-aligned
// bounds when the layout is rotated); hit tests of descendant widgets honour it.
//
// Arrangement: in a VERTICAL layout children stack from the top down, in a HORIZONTAL one from
// the left, in the order of their z-order and arrival, each placed by its LinearLayoutParameter
// (gravity across the axis, margins around it). ABSOLUTE (the default) leaves positions alone.
// Adding or removing children, resizing the layout or a child widget requests a new layout,
// which runs before the next draw (or at once with forceDoLayout).
//
// The default anchor of a layout is its bottom-left corner.
class Layout : public Widget {
 public:
  Layout();
  enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
  enum class BackGroundColorType { NONE, SOLID, GRADIENT };

  static Layout* create();
  bool init() override;

  // ---- background ---------------------------------------------------------------------------
  void setBackGroundColorType(BackGroundColorType type);
  BackGroundColorType getBackGroundColorType() const { return colorType_; }
  // The solid colour.
  void setBackGroundColor(const Color3B& color);
  const Color3B& getBackGroundColor() const { return color_; }
  // The gradient's colours, from start to end along the gradient vector.
  void setBackGroundColor(const Color3B& start, const Color3B& end);
  const Color3B& getBackGroundStartColor() const { return startColor_; }
  const Color3B& getBackGroundEndColor() const { return endColor_; }
  // Default (0, -1): the start colour at the top.
  void setBackGroundColorVector(const Vec2& vector);
  const Vec2& getBackGroundColorVector() const { return colorVector_; }
  // Default 255.
  void setBackGroundColorOpacity(std::uint8_t opacity);
  std::uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }

  // ---- clipping -----------------------------------------------------------------------------
  void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
  bool isClippingEnabled() const { return clippingEnabled_; }
  bool isClippingChildren() const override { return clippingEnabled_; }

  // ---- arrangement --------------------------------------------------------------------------
  void setLayoutType(Type type);
  Type getLayoutType() const { return layoutType_; }
  // Asks for a new arrangement before the next draw.
  virtual void requestDoLayout() { layoutDirty_ = true; }
  bool isLayoutDirty() const { return layoutDirty_; }
  // Arranges now if one was asked for.
  void doLayout();
  // Arranges now.
  void forceDoLayout();

  // One node of a row or column and how it wants to be placed.
  struct LinearItem {
    Node* node = nullptr;
    LinearLayoutParameter parameter;
  };
  // The size the items take in a row (HORIZONTAL) or column (VERTICAL), margins included:
  // the sum along the axis and the largest extent across it.
  static Size measureLinear(Type type, const std::vector<LinearItem>& items);
  // Places the items one after the other in an area of the given size (a column from its top,
  // a row from its left).
  static void arrangeLinear(Type type, const std::vector<LinearItem>& items, const Size& area);

  // ---- children -----------------------------------------------------------------------------
  using Node::addChild;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  void visit(Renderer* renderer, const AffineTransform& parentTransform,
             std::uint32_t parentFlags) override;

 protected:
  ~Layout() override;
  void onSizeChanged() override;
  // The arrangement itself (runs from doLayout). The default arranges the children by the
  // layout type.
  virtual void performLayout();
  // Fits the background to the content size.
  void resizeBackground();
  // The layout's rectangle in world space, for the scissor.
  Rect getWorldRect(const AffineTransform& world) const;

 private:
  void rebuildBackground();

  BackGroundColorType colorType_ = BackGroundColorType::NONE;
  Color3B color_ = Color3B::WHITE;
  Color3B startColor_ = Color3B::WHITE;
  Color3B endColor_ = Color3B::WHITE;
  Vec2 colorVector_{0.f, -1.f};
  std::uint8_t colorOpacity_ = 255;
  RefPtr<LayerColor> background_;
  bool clippingEnabled_ = false;
  Type layoutType_ = Type::ABSOLUTE;
  bool layoutDirty_ = true;
};

}  // namespace engine::ui

/*
 * Implements a container that paints a background, clips to its rectangle and lines its children
 * up in a column or row. Changes to the children, size or layout type just set layoutDirty_; visit
 * then calls doLayout before drawing, so several changes in one frame cost one arrangement.
 * performLayout turns the children into LinearItems and hands them to the static arrangeLinear,
 * which works on any such list and can be used by subclasses with items of their own. The
 * background is held apart from the children, so its size, opacity and drawing are handled here by
 * hand.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

namespace {

struct Extent {
  float width = 0.f;
  float height = 0.f;
  // The anchor as it acts on the position (none when the node ignores it for positioning).
  Vec2 anchor;
};

// The room a node takes in its parent, with its own scale applied. The scale's sign is dropped, so
// a node 50 wide at scale -2 takes 100, the same as at scale 2.
Extent extentOf(const Node* node) {
  const Size& size = node->getContentSize();
  Extent e;
  e.width = size.width * std::fabs(node->getScaleX());
  e.height = size.height * std::fabs(node->getScaleY());
  e.anchor = node->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : node->getAnchorPoint();
  return e;
}

}  // namespace

Layout::Layout() = default;
Layout::~Layout() = default;

Layout* Layout::create() { return createRef<Layout>(); }

bool Layout::init() {
  if (!Widget::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  return true;
}

// ---- background -----------------------------------------------------------------------------

void Layout::setBackGroundColorType(BackGroundColorType type) {
  if (type == colorType_) return;
  colorType_ = type;
  rebuildBackground();
}

void Layout::setBackGroundColor(const Color3B& color) {
  color_ = color;
  // In the other modes the colour is just stored, and rebuildBackground picks it up when the type
  // becomes SOLID.
  if (colorType_ == BackGroundColorType::SOLID && background_) background_->setColor(color);
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
  startColor_ = start;
  endColor_ = end;
  // The cast is null for a solid or absent background; the colours then wait in the fields for the
  // next rebuild.
  if (auto* gradient = dynamic_cast<LayerGradient*>(background_.get())) {
    gradient->setStartColor(start);
    gradient->setEndColor(end);
  }
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
  colorVector_ = vector;
  if (auto* gradient = dynamic_cast<LayerGradient*>(background_.get())) gradient->setVector(vector);
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity) {
  colorOpacity_ = opacity;
  if (background_) background_->setOpacity(opacity);
}

// Makes a new background from the stored fields, so setters called before the type was chosen
// still count. Assigning background_ drops the previous layer.
void Layout::rebuildBackground() {
  const Size& size = getContentSize();
  switch (colorType_) {
    case BackGroundColorType::NONE:
      background_ = nullptr;
      return;
    case BackGroundColorType::SOLID:
      background_ = LayerColor::create(Color4B{color_, colorOpacity_}, size.width, size.height);
      return;
    case BackGroundColorType::GRADIENT: {
      LayerGradient* gradient =
          LayerGradient::create(Color4B{startColor_, 255}, Color4B{endColor_, 255}, colorVector_);
      if (gradient) {
        gradient->changeWidthAndHeight(size.width, size.height);
        // Both end colours are created with alpha 255, so the background's own opacity comes from
        // this call alone.
        gradient->setOpacity(colorOpacity_);
      }
      background_ = gradient;
      return;
    }
  }
}

void Layout::onSizeChanged() {
  Widget::onSizeChanged();
  resizeBackground();
  requestDoLayout();
}

void Layout::resizeBackground() {
  if (!background_) return;
  const Size& size = getContentSize();
  background_->changeWidthAndHeight(size.width, size.height);
}

// ---- arrangement ----------------------------------------------------------------------------

void Layout::setLayoutType(Type type) {
  if (type == layoutType_) return;
  layoutType_ = type;
  requestDoLayout();
}

void Layout::doLayout() {
  if (!layoutDirty_) return;
  // Cleared first: what the arrangement's own callbacks ask for runs in the next pass.
  layoutDirty_ = false;
  performLayout();
}

void Layout::forceDoLayout() {
  // Sets the flag first, because doLayout returns at once when nothing was requested.
  requestDoLayout();
  doLayout();
}

void Layout::performLayout() {
  if (layoutType_ == Type::ABSOLUTE) return;
  // Children are taken in the order of the list, so it has to be sorted before the items are
  // collected.
  sortAllChildren();
  std::vector<LinearItem> items;
  items.reserve(getChildrenCount());
  for (Node* child : getChildren()) {
    LinearItem item;
    item.node = child;
    // A child that is not a Widget has no parameter of its own and is placed with a default
    // LinearLayoutParameter.
    if (auto* widget = dynamic_cast<Widget*>(child)) item.parameter = widget->getLayoutParameter();
    items.push_back(item);
  }
  arrangeLinear(layoutType_, items, getContentSize());
}

// Margins are added up, not merged: in a row, items of 30 x 20 and 50 x 10 with margins of 5 on
// all sides need 40 + 60 = 100 in width and max(30, 20) = 30 in height.
Size Layout::measureLinear(Type type, const std::vector<LinearItem>& items) {
  Size total;
  for (const LinearItem& item : items) {
    if (!item.node) continue;
    const Extent e = extentOf(item.node);
    const Margin& m = item.parameter.margin;
    if (type == Type::HORIZONTAL) {
      total.width += m.left + e.width + m.right;
      total.height = std::max(total.height, m.top + e.height + m.bottom);
    } else {
      total.height += m.top + e.height + m.bottom;
      total.width = std::max(total.width, m.left + e.width + m.right);
    }
  }
  return total;
}

void Layout::arrangeLinear(Type type, const std::vector<LinearItem>& items, const Size& area) {
  if (type == Type::ABSOLUTE) return;
  // The y axis points up, so a column starts at the area's height and counts down, while a row
  // starts at 0 and counts up.
  float cursor = type == Type::VERTICAL ? area.height : 0.f;
  for (const LinearItem& item : items) {
    if (!item.node) continue;
    const Extent e = extentOf(item.node);
    const Margin& m = item.parameter.margin;
    const LinearGravity gravity = item.parameter.gravity;
    Vec2 p;
    if (type == Type::VERTICAL) {
      // The position is that of the anchor, not of a corner. In an area 100 high, a first item 20
      // high with anchor 0.5 and margins of 5 gets y = 100 - 5 - 10 = 85, and the cursor moves to
      // 85 - 10 - 5 = 70.
      p.y = cursor - m.top - (1.f - e.anchor.y) * e.height;
      switch (gravity) {
        case LinearGravity::RIGHT:
          p.x = area.width - m.right - (1.f - e.anchor.x) * e.width;
          break;
        case LinearGravity::CENTER_HORIZONTAL:
          p.x = (area.width - e.width) * 0.5f + e.anchor.x * e.width;
          break;
        // Gravities that belong to the other axis end up here too, and the item goes to the left;
        // in a row the matching default is the top.
        default:
          p.x = m.left + e.anchor.x * e.width;
          break;
      }
      cursor = p.y - e.anchor.y * e.height - m.bottom;
    } else {
      p.x = cursor + m.left + e.anchor.x * e.width;
      switch (gravity) {
        case LinearGravity::BOTTOM:
          p.y = m.bottom + e.anchor.y * e.height;
          break;
        case LinearGravity::CENTER_VERTICAL:
          p.y = (area.height - e.height) * 0.5f + e.anchor.y * e.height;
          break;
        default:
          p.y = area.height - m.top - (1.f - e.anchor.y) * e.height;
          break;
      }
      cursor = p.x + (1.f - e.anchor.x) * e.width + m.right;
    }
    item.node->setPosition(p);
  }
}

// ---- children -------------------------------------------------------------------------------

void Layout::addChild(Node* child, int localZOrder) {
  // The request follows the base call, so the child is already in the list when the arrangement
  // runs.
  Widget::addChild(child, localZOrder);
  requestDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
  Widget::addChild(child, localZOrder, tag);
  requestDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
  Widget::addChild(child, localZOrder, name);
  requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
  Widget::removeChild(child, cleanup);
  requestDoLayout();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
  Widget::removeAllChildrenWithCleanup(cleanup);
  requestDoLayout();
}

// ---- drawing --------------------------------------------------------------------------------

Rect Layout::getWorldRect(const AffineTransform& world) const {
  const Size& size = getContentSize();
  return world.apply(Rect{0.f, 0.f, size.width, size.height});
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform,
                   std::uint32_t parentFlags) {
  if (!isVisible()) return;
  // Runs before anything is drawn or clipped, so this frame already shows the new positions.
  doLayout();
  if (!renderer) {
    Widget::visit(renderer, parentTransform, parentFlags);
    return;
  }
  const AffineTransform world = parentTransform * getNodeToParentTransform();
  // Pushed before the background and popped after the children, so both are clipped. Each push
  // needs its pop at the end; an early return between them would leave the scissor on for whatever
  // is drawn next.
  if (clippingEnabled_) renderer->pushScissor(getWorldRect(world));
  if (background_) {
    // The background is no child, so the layout's displayed opacity has to be handed to it before
    // it draws.
    background_->updateDisplayedOpacity(getDisplayedOpacity());
    // Drawn in the layout's own space, hence `world`; the base visit below gets the parent's
    // transform instead. The dirty flag is added on each visit, whatever the parent's flags say.
    background_->visit(renderer, world, parentFlags | VISIT_TRANSFORM_DIRTY);
  }
  Widget::visit(renderer, parentTransform, parentFlags);
  if (clippingEnabled_) renderer->popScissor();
}

}  // namespace engine::ui

/*
 * Keeps a list of items beside the scroll view's inner container and lays them out in one line.
 * Adding goes through ScrollView to the container first, and then the widget is recorded in
 * items_; removal runs the other way, with the container reporting each child that left to
 * onInnerChildRemoved. items_ alone decides the order along the axis, so a child's z-order does
 * not move it in the list. performLayout measures the items, sizes the container to them and then
 * places them.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Logger.h"

namespace engine::ui {

ListView::ListView() = default;
ListView::~ListView() = default;

ListView* ListView::create() { return createRef<ListView>(); }

bool ListView::init() {
  if (!ScrollView::init()) return false;
  // Has to follow ScrollView::init, since setting a direction reads the inner container's
  // position.
  setDirection(Direction::VERTICAL);
  return true;
}

void ListView::setDirection(Direction direction) {
  if (direction == Direction::BOTH) {
    Logger::warning(
        "ui",
        "ListView: a list runs in one direction; use VERTICAL or HORIZONTAL (a ScrollView "
        "scrolls both ways)");
    return;
  }
  ScrollView::setDirection(direction);
  requestDoLayout();
}

// ---- items ----------------------------------------------------------------------------------

void ListView::adopt(Node* child) {
  // Children that are not widgets stay in the container but are not laid out. The parent test
  // skips a child the container did not take, and the `contains` test keeps an item from being
  // listed twice.
  auto* widget = dynamic_cast<Widget*>(child);
  if (!widget || widget->getParent() != getInnerContainer() || items_.contains(widget)) return;
  items_.pushBack(widget);
  requestDoLayout();
}

void ListView::addChild(Node* child, int localZOrder) {
  ScrollView::addChild(child, localZOrder);
  adopt(child);
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
  ScrollView::addChild(child, localZOrder, tag);
  adopt(child);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
  ScrollView::addChild(child, localZOrder, name);
  adopt(child);
}

void ListView::pushBackCustomItem(Widget* item) {
  if (item) addChild(item, item->getLocalZOrder());
}

void ListView::insertCustomItem(Widget* item, long index) {
  if (!item) return;
  // Calls the base by name: this class's own addChild would adopt the item at the end, and the
  // index would be lost.
  ScrollView::addChild(item, item->getLocalZOrder());
  if (item->getParent() != getInnerContainer() || items_.contains(item)) return;
  const long count = static_cast<long>(items_.size());
  // With 4 items, index 9 becomes 4 and appends, while index -3 becomes 0.
  items_.insert(static_cast<std::size_t>(std::clamp(index, 0L, count)), item);
  requestDoLayout();
}

void ListView::removeItem(long index) {
  // items_ is not touched here; the container's removal comes back through onInnerChildRemoved,
  // which erases the entry.
  if (Widget* item = getItem(index)) removeChild(item, true);
}

// On an empty list this asks for index -1, for which getItem returns null, so nothing happens.
void ListView::removeLastItem() { removeItem(static_cast<long>(items_.size()) - 1); }

void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(long index) const {
  if (index < 0 || index >= static_cast<long>(items_.size())) return nullptr;
  return items_.at(static_cast<std::size_t>(index));
}

long ListView::getIndex(Widget* item) const { return items_.getIndex(item); }

void ListView::onInnerChildRemoved(Node* child) {
  if (auto* widget = dynamic_cast<Widget*>(child)) items_.eraseObject(widget);
  requestDoLayout();
}

// ---- layout ---------------------------------------------------------------------------------

void ListView::setGravity(Gravity gravity) {
  gravity_ = gravity;
  requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
  itemsMargin_ = margin;
  requestDoLayout();
}

LinearGravity ListView::linearGravity() const {
  const bool row = getDirection() == Direction::HORIZONTAL;
  // A gravity of the other axis means centred.
  switch (gravity_) {
    case Gravity::LEFT:
      return row ? LinearGravity::CENTER_VERTICAL : LinearGravity::LEFT;
    case Gravity::RIGHT:
      return row ? LinearGravity::CENTER_VERTICAL : LinearGravity::RIGHT;
    case Gravity::TOP:
      return row ? LinearGravity::TOP : LinearGravity::CENTER_HORIZONTAL;
    case Gravity::BOTTOM:
      return row ? LinearGravity::BOTTOM : LinearGravity::CENTER_HORIZONTAL;
    case Gravity::CENTER_HORIZONTAL:
    case Gravity::CENTER_VERTICAL:
      break;
  }
  return row ? LinearGravity::CENTER_VERTICAL : LinearGravity::CENTER_HORIZONTAL;
}

// Items get the list's gravity and margin; their own layout parameters are not read.
void ListView::performLayout() {
  const bool row = getDirection() == Direction::HORIZONTAL;
  const Layout::Type type = row ? Layout::Type::HORIZONTAL : Layout::Type::VERTICAL;
  const LinearGravity gravity = linearGravity();
  std::vector<LinearItem> entries;
  entries.reserve(items_.size());
  for (Widget* item : items_) {
    LinearItem entry;
    entry.node = item;
    entry.parameter.gravity = gravity;
    // The margin goes before each item but the first, so three items 40 high with a margin of 10
    // need 40 + 50 + 50 = 140.
    if (!entries.empty())
      (row ? entry.parameter.margin.left : entry.parameter.margin.top) = itemsMargin_;
    entries.push_back(entry);
  }
  const Size needed = measureLinear(type, entries);
  const Size& view = getContentSize();
  setInnerContainerSize(row ? Size{needed.width, view.height} : Size{view.width, needed.height});
  // Uses the container's actual size, which may exceed what was asked for. If 140 is needed in a
  // view 200 high, the container is 200 high and the column starts at its top, not 60 points
  // lower.
  arrangeLinear(type, entries, getInnerContainerSize());
}

}  // namespace engine::ui

#pragma once

#include <string>

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

// A scroll view that lays its items (widgets) out in one column (VERTICAL, from the top) or
// one row (HORIZONTAL, from the left), in item order, with `itemsMargin` points between
// neighbours and every item placed across the axis by the list's gravity. The inner container
// is sized to hold them all (at least the view's size).
//
// Changes to the items request a layout that runs before the next draw; forceDoLayout runs it
// at once. A layout keeps the scroll offset where it was when still valid and brings it back
// into the valid range when the content shrank (no blank gap after removing an item).
//
// Widgets added with addChild become items at the end; an item removed in any way (also
// removeFromParent on the item) leaves the list.
class ListView : public ScrollView {
 public:
  ListView();
  enum class Gravity {
    LEFT,
    RIGHT,
    CENTER_HORIZONTAL,
    TOP,
    BOTTOM,
    CENTER_VERTICAL,
  };

  static ListView* create();
  bool init() override;

  // VERTICAL or HORIZONTAL (BOTH is refused; NONE keeps the column but does not scroll).
  void setDirection(Direction direction) override;

  // ---- items --------------------------------------------------------------------------------
  void pushBackCustomItem(Widget* item);
  // At `index` (0 = first; past the end appends).
  void insertCustomItem(Widget* item, long index);
  void removeItem(long index);
  void removeLastItem();
  void removeAllItems();
  // Null for an index out of range.
  Widget* getItem(long index) const;
  const Vector<Widget*>& getItems() const { return items_; }
  // -1 when the widget is not an item.
  long getIndex(Widget* item) const;

  // Across the axis: LEFT / RIGHT / CENTER_HORIZONTAL for a column, TOP / BOTTOM /
  // CENTER_VERTICAL for a row. Default: centred.
  void setGravity(Gravity gravity);
  Gravity getGravity() const { return gravity_; }
  void setItemsMargin(float margin);
  float getItemsMargin() const { return itemsMargin_; }

  using ScrollView::addChild;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;

 protected:
  ~ListView() override;
  void performLayout() override;
  void onInnerChildRemoved(Node* child) override;

 private:
  void adopt(Node* child);
  LinearGravity linearGravity() const;

  Vector<Widget*> items_;
  Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
  float itemsMargin_ = 0.f;
};

}  // namespace engine::ui

/*
 * Checks how ListView places its items, keeps their order, holds its offset in range and shares
 * touches with them, on one small strip that the fixture adds to a running scene. Tests push or
 * insert plain widgets and read the results back from the items or from the inner container, which
 * slides inside the fixed strip. Adding and removing items changes the order at once but leaves
 * positions to a later layout, so tests call forceDoLayout() or step a frame before they read
 * coordinates. The parameterised fixtures reuse the strip with tables of worked positions.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/ListView.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui::test {
namespace {

// A horizontal strip 300 × 100 at (100, 100), as a tray of pieces.
class ListViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    list_ = ListView::create();
    list_->setDirection(ScrollView::Direction::HORIZONTAL);
    list_->setContentSize(Size{300, 100});
    list_->setPosition(100.f, 100.f);
    list_->setItemsMargin(10.f);
    list_->setInertiaScrollEnabled(false);
    scene_->addChild(list_);
  }

  Widget* item(float w, float h, const std::string& name = "") {
    Widget* widget = Widget::create();
    widget->setContentSize(Size{w, h});
    widget->setName(name);
    return widget;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (Widget* w : list_->getItems()) out.push_back(w->getName());
    return out;
  }

  // 0 with the first item at the strip's left edge, negative once scrolled towards the last item.
  // The lower limit is the strip width minus the inner width.
  float x() const { return list_->getInnerContainerPosition().x; }

  ListView* list_ = nullptr;
};

// Expected layout for one direction and gravity. Across the scroll axis gravity decides: with TOP,
// the 20-high item in the 100-high strip is centred at 100 − 10 = 90 and the 30-high one at 85.
// Along the axis the second item starts after the first plus the margin, so its centre is at 40 +
// 10 + 30 = 80.
struct GravityCase {
  const char* name;
  ScrollView::Direction direction;
  ListView::Gravity gravity;
  // Centres of the items 40 × 20 and 60 × 30 (anchor in the middle).
  Vec2 first;
  Vec2 second;
  Size inner;
};

void PrintTo(const GravityCase& c, std::ostream* os) { *os << c.name; }

class ListViewGravity : public ListViewTest, public testing::WithParamInterface<GravityCase> {};

TEST_P(ListViewGravity, LaysItemsOutInOrderWithTheMarginBetweenThem) {
  const GravityCase& c = GetParam();
  list_->setDirection(c.direction);
  list_->setGravity(c.gravity);
  Widget* a = item(40, 20);
  Widget* b = item(60, 30);
  list_->pushBackCustomItem(a);
  list_->pushBackCustomItem(b);
  list_->forceDoLayout();
  EXPECT_EQ(a->getPosition(), c.first);
  EXPECT_EQ(b->getPosition(), c.second);
  EXPECT_EQ(list_->getInnerContainerSize(), c.inner);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListViewGravity,
    testing::Values(
        GravityCase{"RowCentred", ScrollView::Direction::HORIZONTAL,
                    ListView::Gravity::CENTER_VERTICAL, Vec2(20, 50), Vec2(80, 50), Size(300, 100)},
        GravityCase{"RowTop", ScrollView::Direction::HORIZONTAL, ListView::Gravity::TOP,
                    Vec2(20, 90), Vec2(80, 85), Size(300, 100)},
        GravityCase{"RowBottom", ScrollView::Direction::HORIZONTAL, ListView::Gravity::BOTTOM,
                    Vec2(20, 10), Vec2(80, 15), Size(300, 100)},
        GravityCase{"ColumnLeft", ScrollView::Direction::VERTICAL, ListView::Gravity::LEFT,
                    Vec2(20, 90), Vec2(30, 55), Size(300, 100)},
        GravityCase{"ColumnRight", ScrollView::Direction::VERTICAL, ListView::Gravity::RIGHT,
                    Vec2(280, 90), Vec2(270, 55), Size(300, 100)},
        GravityCase{"ColumnCentred", ScrollView::Direction::VERTICAL,
                    ListView::Gravity::CENTER_HORIZONTAL, Vec2(150, 90), Vec2(150, 55),
                    Size(300, 100)}),
    CaseName());

TEST_F(ListViewTest, ContainerGrowsWithTheItems) {
  for (int i = 0; i < 5; ++i) list_->pushBackCustomItem(item(80, 50));
  list_->forceDoLayout();
  EXPECT_EQ(list_->getInnerContainerSize(), Size(5 * 80 + 4 * 10, 100));
  EXPECT_FLOAT_EQ(list_->getItem(4)->getPositionX(), 4 * 90 + 40);
}

TEST_F(ListViewTest, ItemsKeepTheirOrderThroughInsertAndRemove) {
  list_->pushBackCustomItem(item(10, 10, "a"));
  list_->pushBackCustomItem(item(10, 10, "c"));
  list_->insertCustomItem(item(10, 10, "b"), 1);
  // Inserting clamps an index outside the list: -5 goes to the front and 99 to the end. getItem()
  // does not clamp and returns null instead.
  list_->insertCustomItem(item(10, 10, "first"), -5);
  list_->insertCustomItem(item(10, 10, "last"), 99);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "a", "b", "c", "last"}));
  EXPECT_EQ(list_->getIndex(list_->getItem(2)), 2);
  EXPECT_EQ(list_->getItem(5), nullptr);
  EXPECT_EQ(list_->getItem(-1), nullptr);

  list_->removeItem(0);
  list_->removeLastItem();
  list_->removeItem(7);  // out of range: nothing
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
  // An item that leaves on its own leaves the list too.
  list_->getItem(1)->removeFromParent();
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
  list_->forceDoLayout();
  // With b gone, c follows a directly: a takes 0..10, the margin ends at 20, and half of c's width
  // puts its centre at 25.
  EXPECT_FLOAT_EQ(list_->getItem(1)->getPositionX(), 20 + 5);

  Widget* stranger = item(10, 10);
  EXPECT_EQ(list_->getIndex(stranger), -1);
  list_->removeAllItems();
  EXPECT_TRUE(list_->getItems().empty());
  EXPECT_EQ(list_->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ListViewTest, WidgetsAddedAsChildrenBecomeItems) {
  list_->addChild(item(10, 10, "x"));
  list_->addChild(Node::create());  // not a widget: a plain child, not an item
  EXPECT_EQ(names(), (std::vector<std::string>{"x"}));
}

// Removing one of six items narrows the content from 590 to 490, so a list resting at its end has
// to move from −290 to −190. With four items the content falls from 390 to 290, less than the
// strip; the inner width then stays at 300 and 0 is the one offset left.
struct RemoveCase {
  const char* name;
  int items;
  int removeIndex;
  bool scrolledToEnd;
  float expectedX;
};

void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class ListViewRemove : public ListViewTest, public testing::WithParamInterface<RemoveCase> {};

TEST_P(ListViewRemove, RemovingAnItemKeepsTheOffsetInRange) {
  const RemoveCase& c = GetParam();
  for (int i = 0; i < c.items; ++i) list_->pushBackCustomItem(item(90, 50));
  list_->forceDoLayout();
  if (c.scrolledToEnd) list_->jumpToRight();
  list_->removeItem(c.removeIndex);
  frames(1);  // the layout runs before the next draw
  // Read after the frame, because the layout that follows the removal is what narrows the inner
  // container.
  const float minX = 300.f - list_->getInnerContainerSize().width;
  EXPECT_FLOAT_EQ(x(), c.expectedX);
  EXPECT_GE(x(), minX) << "no blank gap after the last item";
  EXPECT_LE(x(), 0.f);
}

// Items 90 wide with 10 between: n items are 100n − 10 wide, the range is [310 − 100n, 0].
INSTANTIATE_TEST_SUITE_P(Cases, ListViewRemove,
                         testing::Values(RemoveCase{"AtTheEndStaysAtTheNewEnd", 6, 2, true, -190},
                                         RemoveCase{"LastItemAtTheEnd", 6, 5, true, -190},
                                         RemoveCase{"AtTheStartStaysPut", 6, 5, false, 0},
                                         RemoveCase{"FewerThanFitGoesToZero", 4, 0, true, 0}),
                         CaseName());

TEST_F(ListViewTest, WidgetScrolledOutOfTheListCannotBeHit) {
  // Sized up front: watch() captures the log's address in the callbacks, and a vector that grew
  // would move the logs away from it.
  std::vector<TouchLog> logs(6);
  for (int i = 0; i < 6; ++i) {
    Widget* w = item(90, 50, std::to_string(i));
    w->setTouchEnabled(true);
    logs[static_cast<std::size_t>(i)].watch(w, "w");
    list_->pushBackCustomItem(w);
  }
  list_->forceDoLayout();
  // Item i spans inner x 100i..100i + 90; the strip shows world x 100..400.
  tap({420, 150});  // item 3 at world 400..490
  EXPECT_TRUE(logs[3].lines.empty()) << "beyond the strip";
  // Item 4 now spans world x 350..440, across the strip's right edge at 400, so the same widget
  // gives a miss at 420 and a hit at 380.
  list_->jumpToPosition({-150, 0});  // item i now at world 100i - 50
  tap({420, 150});
  EXPECT_EQ(logs[4].count("w:click"), 0u) << "the part of item 4 beyond the strip";
  tap({380, 150});
  EXPECT_EQ(logs[4].count("w:click"), 1u) << "the part of item 4 inside it";
  tap({300, 150});
  EXPECT_EQ(logs[3].count("w:click"), 1u) << "item 3 scrolled into view";
}

TEST_F(ListViewTest, DragScrollsTheStripAndAChildPressBecomesAScroll) {
  for (int i = 0; i < 6; ++i) {
    Widget* w = item(90, 50);
    w->setTouchEnabled(true);
    list_->pushBackCustomItem(w);
  }
  list_->forceDoLayout();
  TouchLog log;
  log.watch(list_->getItem(0), "first");
  down({150, 150});
  // 10 points pass the 7-point scroll threshold, so the strip takes the finger from item 0 and
  // counts this whole move. The next 50 points bring the offset to −60.
  move({140, 150});
  move({90, 150});
  up({90, 150});
  frames(30);
  EXPECT_FLOAT_EQ(x(), -60.f);
  EXPECT_EQ(log.count("first:click"), 0u);
  EXPECT_EQ(log.count("first:ended"), 1u);
}

}  // namespace
}  // namespace engine::ui::test

/*
 * Checks how a layout paints its background, clips its children and lines them up in a column or
 * row. Most tests build a small scene, run one frame and read back what the null renderer recorded
 * or where the children ended up. Arranging happens during the frame, or at once through
 * forceDoLayout(), so positions are read after one of these. The static measureLinear() is tested
 * without a scene.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/LayerColor.h"
#include "engine/render/Vertex.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui::test {
namespace {

using Record = NullRenderer::Record;

// Gives colours as text such as "128,0,0,128", so the clipping test can mix them with words in one
// list.
std::string str(const Color4B& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

struct BackgroundCase {
  const char* name;
  Layout::BackGroundColorType type;
  std::uint8_t backgroundOpacity;
  std::uint8_t layoutOpacity;
  // Premultiplied colours of the background's corners: bl, br, tl, tr.
  Color4B corners[4];
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class LayoutBackground : public UiTest, public testing::WithParamInterface<BackgroundCase> {};

TEST_P(LayoutBackground, DrawsUnderEveryChildWithItsOwnOpacityTimesTheLayouts) {
  const BackgroundCase& c = GetParam();
  Layout* layout = Layout::create();
  layout->setPosition(10.f, 20.f);
  layout->setContentSize(Size{100, 50});
  layout->setBackGroundColorType(c.type);
  layout->setBackGroundColor(Color3B::RED);
  // Both overloads are called: the solid cases must stay red all over although a blue end colour
  // is set.
  layout->setBackGroundColor(Color3B::RED, Color3B::BLUE);
  layout->setBackGroundColorOpacity(c.backgroundOpacity);
  layout->setOpacity(c.layoutOpacity);
  // A child behind the layout's own drawing must still be drawn over the background.
  layout->addChild(LayerColor::create(Color4B::GREEN, 10, 10), -1);
  scene_->addChild(layout);
  frames(1);

  // Joins the vertices of all draws, so the test does not depend on how the quads are split into
  // draw calls.
  std::vector<Vertex> drawn;
  for (const Record& draw : renderer_.getDraws())
    drawn.insert(drawn.end(), draw.vertices.begin(), draw.vertices.end());
  ASSERT_EQ(drawn.size(), 8u) << "background quad, then the child's";
  // The layout's position is its bottom left corner: 10 + 100 = 110 and 20 + 50 = 70.
  const Vec2 expected[4] = {{10, 20}, {110, 20}, {10, 70}, {110, 70}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Vec2(drawn[i].x, drawn[i].y), expected[i]) << "corner " << i;
    EXPECT_EQ(str(drawn[i].color), str(c.corners[i])) << "corner " << i;
  }
  EXPECT_EQ(drawn[4].color.g, 255) << "the child comes after the background";
}

// Premultiplied means the colour channels are scaled by alpha too: red at 128 is 128,0,0,128.
constexpr Color4B kRed128 = premultiplied(Color3B::RED, 128);
constexpr Color4B kRed64 = premultiplied(Color3B::RED, 64);
constexpr Color4B kBlue128 = premultiplied(Color3B::BLUE, 128);

// The two opacities multiply: 128 with 255 gives 128 whichever of them is lowered, and 128 × 128 /
// 255 gives 64. The gradient puts its first colour, red, on the top corners and its second, blue,
// on the bottom ones.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutBackground,
                         testing::Values(BackgroundCase{"SolidOwnOpacity",
                                                        Layout::BackGroundColorType::SOLID,
                                                        128,
                                                        255,
                                                        {kRed128, kRed128, kRed128, kRed128}},
                                         BackgroundCase{"SolidFadedLayout",
                                                        Layout::BackGroundColorType::SOLID,
                                                        255,
                                                        128,
                                                        {kRed128, kRed128, kRed128, kRed128}},
                                         BackgroundCase{"SolidBoth",
                                                        Layout::BackGroundColorType::SOLID,
                                                        128,
                                                        128,
                                                        {kRed64, kRed64, kRed64, kRed64}},
                                         BackgroundCase{"GradientStartsAtTheTop",
                                                        Layout::BackGroundColorType::GRADIENT,
                                                        128,
                                                        255,
                                                        {kBlue128, kBlue128, kRed128, kRed128}}),
                         CaseName());

TEST_F(UiTest, LayoutWithoutBackgroundDrawsNothingOfItsOwn) {
  Layout* layout = Layout::create();
  layout->setContentSize(Size{100, 50});
  scene_->addChild(layout);
  // Goes through SOLID first, so the test covers removing a background and not just never having
  // one.
  layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
  layout->setBackGroundColorType(Layout::BackGroundColorType::NONE);
  frames(1);
  EXPECT_TRUE(renderer_.getDraws().empty());
}

TEST_F(UiTest, BackgroundFollowsTheLayoutSize) {
  Layout* layout = Layout::create();
  layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
  layout->setContentSize(Size{100, 50});
  // The second size comes after the background already has one. Its top right corner, vertex 3,
  // must move to (30, 40).
  layout->setContentSize(Size{30, 40});
  scene_->addChild(layout);
  frames(1);
  auto draws = renderer_.getDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(Vec2(draws[0].vertices[3].x, draws[0].vertices[3].y), Vec2(30, 40));
}

TEST_F(UiTest, ClippingLayoutScissorsItsWorldRectangleAroundItsChildrenOnly) {
  Node* parent = Node::create();
  parent->setScale(2.f);
  scene_->addChild(parent);
  Layout* clip = Layout::create();
  clip->setPosition(10.f, 20.f);
  clip->setContentSize(Size{100, 50});
  clip->setClippingEnabled(true);
  parent->addChild(clip);
  clip->addChild(LayerColor::create(Color4B::GREEN, 500, 500));
  // Added outside the clipping layout, so it has to be drawn after the scissor is switched off.
  scene_->addChild(LayerColor::create(Color4B::BLUE, 5, 5));
  frames(1);

  std::vector<std::string> order;
  for (const Record& r : renderer_.getRecords()) {
    if (r.kind == Record::Kind::SCISSOR)
      order.push_back(r.enabled ? "scissor" : "unscissor");
    else if (r.kind == Record::Kind::DRAW)
      order.push_back(r.vertices.empty() ? "draw" : str(r.vertices[0].color));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"scissor", str(Color4B::GREEN), "unscissor",
                                             str(Color4B::BLUE)}));
  // This loop would pass with no scissor recorded; the order check above rules that out. The
  // parent's scale of 2 applies to position and size: (10, 20) becomes (20, 40) and 100 × 50
  // becomes 200 × 100.
  for (const Record& r : renderer_.getRecords()) {
    if (r.kind == Record::Kind::SCISSOR && r.enabled) {
      EXPECT_EQ(r.rect, Rect(20, 40, 200, 100));
    }
  }
}

struct Placement {
  Size size;
  Vec2 anchor;
  float scale;
  LinearGravity gravity;
  Margin margin;
};

// The test looks up positions[i] for items[i], so both lists need the same length.
struct ArrangeCase {
  const char* name;
  Layout::Type type;
  std::vector<Placement> items;
  std::vector<Vec2> positions;
};

void PrintTo(const ArrangeCase& c, std::ostream* os) { *os << c.name; }

class LayoutArrangement : public UiTest, public testing::WithParamInterface<ArrangeCase> {};

TEST_P(LayoutArrangement, PlacesChildrenByGravityAndMarginsInOrder) {
  const ArrangeCase& c = GetParam();
  Layout* layout = Layout::create();
  layout->setContentSize(Size{200, 100});
  layout->setLayoutType(c.type);
  scene_->addChild(layout);
  std::vector<Widget*> children;
  for (const Placement& p : c.items) {
    Widget* w = Widget::create();
    w->setContentSize(p.size);
    w->setAnchorPoint(p.anchor);
    w->setScale(p.scale);
    w->setLayoutParameter({p.gravity, p.margin});
    layout->addChild(w);
    children.push_back(w);
  }
  frames(1);  // the layout runs before drawing
  for (std::size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(children[i]->getPosition(), c.positions[i]) << "child " << i;
}

// The children differ in anchor, scale and margin (left, top, right, bottom). The second takes up
// 20 × 20, its 10 × 10 size at scale 2.
std::vector<Placement> items(LinearGravity a, LinearGravity b, LinearGravity c) {
  return {{{20, 10}, {0.5f, 0.5f}, 1.f, a, Margin{3, 5, 0, 0}},
          {{10, 10}, {0.f, 0.f}, 2.f, b, Margin{0, 2, 4, 6}},
          {{40, 10}, {1.f, 1.f}, 1.f, c, Margin{}}};
}

// Column, down from y = 100: the first child spans 95 to 85 with its centre at 90, the second 83
// to 63, and after a margin of 6 the third has its top, where its anchor is, at 57. Row, from x =
// 0: the first spans 3 to 23, the second 23 to 43, and after a margin of 4 the third spans 47 to
// 87, its anchor again at the far end.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutArrangement,
    testing::Values(ArrangeCase{"ColumnFromTheTop",
                                Layout::Type::VERTICAL,
                                items(LinearGravity::LEFT, LinearGravity::RIGHT,
                                      LinearGravity::CENTER_HORIZONTAL),
                                {{13, 90}, {176, 63}, {120, 57}}},
                    ArrangeCase{"RowFromTheLeft",
                                Layout::Type::HORIZONTAL,
                                items(LinearGravity::TOP, LinearGravity::BOTTOM,
                                      LinearGravity::CENTER_VERTICAL),
                                {{13, 90}, {23, 6}, {87, 55}}}),
    CaseName());

TEST_F(UiTest, LinearMeasureAddsMarginsAlongAndTakesTheWidestAcross) {
  RefPtr<Widget> a = Widget::create(), b = Widget::create();
  a->setContentSize(Size{20, 10});
  b->setContentSize(Size{10, 30});
  b->setScale(2.f);
  const std::vector<Layout::LinearItem> items = {{a, {LinearGravity::NONE, Margin{1, 2, 3, 4}}},
                                                 {b, {LinearGravity::NONE, Margin{}}}};
  // With margins a is 24 × 16; b at scale 2 is 20 × 60. The column is max(24, 20) wide and 16 + 60
  // = 76 high, the row 24 + 20 = 44 wide and max(16, 60) high.
  EXPECT_EQ(Layout::measureLinear(Layout::Type::VERTICAL, items), Size(24, 76));
  EXPECT_EQ(Layout::measureLinear(Layout::Type::HORIZONTAL, items), Size(44, 60));
}

TEST_F(UiTest, ArrangementFollowsChildrenChangingSize) {
  Layout* layout = Layout::create();
  layout->setContentSize(Size{100, 100});
  layout->setLayoutType(Layout::Type::VERTICAL);
  scene_->addChild(layout);
  Widget* first = Widget::create();
  first->setAnchorPoint(Vec2::ZERO);
  first->setContentSize(Size{10, 10});
  Widget* second = Widget::create();
  second->setAnchorPoint(Vec2::ZERO);
  second->setContentSize(Size{10, 10});
  layout->addChild(first);
  layout->addChild(second);
  // Arranges without a frame: the second child's bottom is at 100 - 10 - 10 = 80.
  layout->forceDoLayout();
  EXPECT_EQ(second->getPosition(), Vec2(0, 80));
  // Nothing is called on the layout, so it has to pick up the child's new size in the next frame:
  // 100 - 30 - 10 = 60.
  first->setContentSize(Size{10, 30});
  frames(1);
  EXPECT_EQ(second->getPosition(), Vec2(0, 60));
  // Removal closes the gap: the second child moves to the top, at 100 - 10 = 90.
  layout->removeChild(first);
  frames(1);
  EXPECT_EQ(second->getPosition(), Vec2(0, 90));
}

}  // namespace
}  // namespace engine::ui::test

/*
 * Builds thumbnail borders and buttons through GameUIHelper and reads back the nodes it returns.
 * For borders, a helper flattens the child layers into plain records, so that each test can
 * compare colour, size and drawing order by index. For buttons, the tests read the zoom, size and
 * title settings directly.
 */
#include <gtest/gtest.h>

#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "game/GameUIHelper.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Size;

struct Layer {
  bool white;
  Size size;
  int z;
};

// Records keep the order in which getChildren lists the layers, not the z order: white stays at
// index 0 whether its z is 1 or -1. A child of another type fails the test but is skipped, so the
// remaining layers are still checked.
std::vector<Layer> layersOf(engine::Node* frame) {
  std::vector<Layer> layers;
  for (engine::Node* child : frame->getChildren()) {
    auto* layer = dynamic_cast<engine::LayerColor*>(child);
    EXPECT_NE(layer, nullptr);
    if (!layer) continue;
    EXPECT_EQ(layer->getPosition(), (engine::Vec2{frame->getContentSize().width / 2.f,
                                                  frame->getContentSize().height / 2.f}));
    EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition());
    layers.push_back({layer->getColor() == engine::Color3B::WHITE, layer->getContentSize(),
                      layer->getLocalZOrder()});
  }
  return layers;
}

class GameUIHelperTest : public engine::ui::test::UiTest {};

// Both widths are measured from the picture's edge, not from each other: 144 + 2 × 8 = 160 for
// white and 144 + 2 × 12 = 168 for black. The node itself keeps the picture's size, so the rings
// reach outside it.
TEST_F(GameUIHelperTest, TheThumbnailFramePutsTheSmallerSquareInFront) {
  engine::Node* card = GameUIHelper::createThumbnailBorder({144.f, 144.f}, 8, 12);
  EXPECT_EQ(card->getContentSize(), (Size{144.f, 144.f}));
  EXPECT_EQ(card->getPosition(), (engine::Vec2{72.f, 72.f}));
  EXPECT_EQ(card->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_TRUE(card->isCascadeOpacityEnabled());
  auto layers = layersOf(card);
  ASSERT_EQ(layers.size(), 2u);
  // White 160 × 160 in front (z 1) of black 168 × 168 (z 0).
  EXPECT_TRUE(layers[0].white);
  EXPECT_EQ(layers[0].size, (Size{160.f, 160.f}));
  EXPECT_EQ(layers[0].z, 1);
  EXPECT_FALSE(layers[1].white);
  EXPECT_EQ(layers[1].size, (Size{168.f, 168.f}));
  EXPECT_EQ(layers[1].z, 0);

  // A wider white ring goes behind: a black ring of the black width shows inside it.
  layers = layersOf(GameUIHelper::createThumbnailBorder({60.f, 60.f}, 6, 2));
  ASSERT_EQ(layers.size(), 2u);
  // White is 60 + 2 × 6 = 72 across and would hide the black square of 60 + 2 × 2 = 64 if it
  // stayed in front.
  EXPECT_EQ(layers[0].z, -1);
  EXPECT_EQ(layers[0].size, (Size{72.f, 72.f}));

  // A width of 0 leaves that ring out altogether instead of adding a layer of the picture's size.
  layers = layersOf(GameUIHelper::createThumbnailBorder({60.f, 60.f}, 0, 4));
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_FALSE(layers[0].white);
  layers = layersOf(GameUIHelper::createThumbnailBorder({60.f, 60.f}, 4, 0));
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_TRUE(layers[0].white);
  engine::Node* empty = GameUIHelper::createThumbnailBorder({60.f, 60.f}, 0, 0);
  EXPECT_EQ(empty->getChildrenCount(), 0u);
  EXPECT_EQ(empty->getContentSize(), (Size{60.f, 60.f}));
}

TEST_F(GameUIHelperTest, TheGamesButtonsShrinkWhilePressedAndTextButtonsAreOutlined) {
  QXButton* button = GameUIHelper::createButton(QXButton::_Config("", {100, 40}, "OK", "", 20));
  // The zoom is negative because a positive one would make the pressed button grow.
  EXPECT_FLOAT_EQ(button->getZoomScale(), -0.05f);
  QXButton* text = GameUIHelper::createFontButton("Play", {240.f, 90.f});
  EXPECT_FLOAT_EQ(text->getZoomScale(), -0.05f);
  EXPECT_EQ(text->getContentSize(), (Size{240.f, 90.f}));
  engine::Label* title = text->getTitle();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Play");
  EXPECT_EQ(title->getTTFConfig().fontFilePath, "fonts/Commodore.ttf");
  EXPECT_EQ(title->getTTFConfig().fontSize, 50.f);
  EXPECT_EQ(title->getOutlineSize(), 3);
  EXPECT_EQ(title->getOutlineColor(), (engine::Color4B{0, 0, 0, 255}));
  EXPECT_EQ(title->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
}

}  // namespace
